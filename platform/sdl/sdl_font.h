// Text through SDL2_ttf, drawn onto px::Surface pictures.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/pixels/font.h"

typedef struct _TTF_Font TTF_Font;

namespace ui {

class SdlFont : public px::Font {
 public:
  // Takes ownership of an open font.
  explicit SdlFont(TTF_Font* font);
  ~SdlFont() override;
  SdlFont(const SdlFont&) = delete;
  SdlFont& operator=(const SdlFont&) = delete;

  int TextWidth(std::string_view utf8) const override;
  int LineHeight() const override { return lineHeight_; }
  void Draw(px::Surface& target, int x, int y, std::string_view utf8, px::Colour colour) const override;

 private:
  // The coverage of a rendered text; the forms redraw the same captions every
  // frame, so these are kept instead of rendering again.
  struct Mask {
    int w = 0, h = 0, left = 0;
    std::vector<std::uint8_t> alpha;
  };
  const Mask& Render(const std::string& text) const;
  struct Overhang {
    int left = 0, right = 0;
  };
  Overhang Overhangs(std::string_view utf8) const;

  TTF_Font* font_;
  int lineHeight_;
  mutable std::unordered_map<std::string, Mask> masks_;
  mutable std::unordered_map<std::string, int> widths_;
};

// Stands in when no font file loads at all: measures like a fixed-pitch font
// and draws nothing, so layouts still work.
class NullFont : public px::Font {
 public:
  explicit NullFont(int pixelSize);
  int TextWidth(std::string_view utf8) const override;
  int LineHeight() const override { return lineHeight_; }
  void Draw(px::Surface&, int, int, std::string_view, px::Colour) const override {}

 private:
  int advance_, lineHeight_;
};

// Opens the programs' fonts from one folder, keeps each size once, and says
// once per file what is missing.
class FontShelf {
 public:
  using Warn = std::function<void(const std::string&)>;
  FontShelf(std::string folder, Warn warn);
  ~FontShelf();
  px::FontPtr Open(const px::FontSpec& request);

  // The file (name inside the folder) that serves a face and style.
  static std::string FileFor(px::FontFace face, bool bold, bool italic);
  // The system's copy of one of those files, found through fontconfig with
  // its family checked, or at its Debian package path. Empty, with `why`,
  // when it is not installed.
  static std::string SystemFontPath(const std::string& file, std::string& why);

 private:
  std::string folder_;
  bool system_ = false;  // no Fonts folder: the system's fonts
  Warn warn_;
  std::set<std::string> warned_;
  bool warnedNone_ = false;
  std::map<std::tuple<int, int, bool, bool>, px::FontPtr> open_;
};

}  // namespace ui
