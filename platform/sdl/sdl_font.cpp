/*
 * Loads TrueType faces through SDL_ttf and draws their text into the program's pixel surfaces.
 * FontShelf::Open turns a font request into a cache key and picks a file, from the shipped folder
 * or, when that folder is missing, through fontconfig and the package path. If that file fails it
 * tries the other known files in a fixed order, and hands back a shared SdlFont, or a NullFont
 * that only measures when nothing loads. SdlFont caches widths and rendered coverage masks by
 * text; Draw blends a mask's coverage in the requested colour onto the target. SdlFont and
 * FontShelf each call TTF_Init when built and TTF_Quit when destroyed, keeping SDL_ttf's count
 * balanced.
 */
#include "platform/sdl/sdl_font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace ui {

namespace {
// Enough for every caption of a screen; a full cache simply starts over.
constexpr std::size_t kCacheLimit = 512;
}  // namespace

// Each font holds its own reference on the library, so a font that outlives
// the host still closes safely.
SdlFont::SdlFont(TTF_Font* font) : font_(font), lineHeight_(std::max(1, TTF_FontLineSkip(font))) {
  TTF_Init();
}

SdlFont::~SdlFont() {
  // The font is closed before the library reference goes, so a last TTF_Quit never shuts the
  // library down under an open font.
  TTF_CloseFont(font_);
  TTF_Quit();
}

// How far the first glyph reaches left of the pen and the last one right of
// its advance. Rendered text and SDL_ttf's sizes include that ink; layouts
// want the advance only, so a fixed-pitch font measures the same for every
// character.
SdlFont::Overhang SdlFont::Overhangs(std::string_view utf8) const {
  Overhang o;
  const std::u32string cps = px::DecodeUtf8(utf8);
  if (cps.empty()) return o;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  // A first glyph with minx = -2 gives left 2; ink starting right of the pen, or a failed lookup,
  // leaves 0.
  if (TTF_GlyphMetrics32(font_, Uint32(cps.front()), &minx, &maxx, &miny, &maxy, &advance) == 0)
    o.left = std::max(0, -minx);
  // With maxx 9 and advance 8 the last glyph reaches 1 pixel past its advance, so right is 1.
  if (TTF_GlyphMetrics32(font_, Uint32(cps.back()), &minx, &maxx, &miny, &maxy, &advance) == 0)
    o.right = std::max(0, maxx - advance);
  return o;
}

int SdlFont::TextWidth(std::string_view utf8) const {
  if (utf8.empty()) return 0;
  std::string text(utf8);
  // Looked up by the text's copy; a failed measure is cached as 0 like any other width.
  if (auto it = widths_.find(text); it != widths_.end()) return it->second;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) w = 0;
  if (w > 0) {
    const Overhang o = Overhangs(text);
    // SDL_ttf's 50 with overhangs 2 and 1 becomes 47, clamped so it never goes below 0.
    w = std::max(0, w - o.left - o.right);
  }
  // A full cache is emptied whole rather than losing single entries.
  if (widths_.size() >= kCacheLimit) widths_.clear();
  widths_.emplace(std::move(text), w);
  return w;
}

const SdlFont::Mask& SdlFont::Render(const std::string& text) const {
  // The returned reference lives in masks_, and a later call that clears the full cache
  // invalidates it, so callers use it at once as Draw does.
  if (auto it = masks_.find(text); it != masks_.end()) return it->second;
  Mask m;
  // A failed render caches an empty 0 x 0 mask, which Draw then skips.
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255})) {
    // Blended text comes as ARGB8888; only its coverage matters here.
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
      m.w = argb->w;
      m.h = argb->h;
      // Sized before the lock, so a failed lock leaves every pixel at zero coverage.
      m.alpha.resize(std::size_t(m.w) * std::size_t(m.h));
      // Left transparent when it cannot be read.
      if (SDL_LockSurface(argb) == 0) {
        for (int y = 0; y < m.h; ++y) {
          const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                   std::ptrdiff_t(y) * argb->pitch);
          for (int x = 0; x < m.w; ++x)
            m.alpha[std::size_t(y) * std::size_t(m.w) + std::size_t(x)] = std::uint8_t(row[x] >> 24);
        }
        SDL_UnlockSurface(argb);
      }
      SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    // Kept so Draw can move the picture back left by the ink that precedes the pen.
    m.left = Overhangs(text).left;
  }
  if (masks_.size() >= kCacheLimit) masks_.clear();
  return masks_.emplace(text, std::move(m)).first->second;
}

void SdlFont::Draw(px::Surface& target, int x, int y, std::string_view utf8, px::Colour colour) const {
  if (utf8.empty() || target.Empty()) return;
  const Mask& m = Render(std::string(utf8));
  // Only the RGB part is written; alpha comes from the mask.
  colour &= 0xFFFFFFu;
  x -= m.left;  // the picture starts where the ink does
  const int cr = px::Red(colour), cg = px::Green(colour), cb = px::Blue(colour);
  // Clipping: at x = -3 with a 10-wide mask on a 100-wide target, columns 3..9 are drawn.
  const int x0 = std::max(0, -x), y0 = std::max(0, -y);
  const int x1 = std::min(m.w, target.Width() - x), y1 = std::min(m.h, target.Height() - y);
  auto& pixels = target.Pixels();
  for (int my = y0; my < y1; ++my) {
    const std::uint8_t* a = m.alpha.data() + std::size_t(my) * std::size_t(m.w);
    px::Colour* row = pixels.data() + std::size_t(y + my) * std::size_t(target.Width());
    for (int mx = x0; mx < x1; ++mx) {
      const int al = a[mx];
      if (al == 0) continue;
      px::Colour& d = row[x + mx];
      // Full coverage takes the colour as it is, with no rounding.
      if (al == 255) {
        d = colour;
        continue;
      }
      // Rounded blend: source 255 over destination 0 at coverage 128 gives (32640 + 127) / 255 =
      // 128.
      auto mix = [al](int src, int dst) { return (src * al + dst * (255 - al) + 127) / 255; };
      d = px::Rgb(mix(cr, px::Red(d)), mix(cg, px::Green(d)), mix(cb, px::Blue(d)));
    }
  }
}

// ---- NullFont ---------------------------------------------------------------

NullFont::NullFont(int pixelSize)
    : advance_(std::max(1, pixelSize * 6 / 10)), lineHeight_(std::max(1, pixelSize + pixelSize / 6)) {}

// Counts code points, not bytes: at pixel size 20 the advance is 12, so "abc" measures 36.
int NullFont::TextWidth(std::string_view utf8) const { return advance_ * int(px::DecodeUtf8(utf8).size()); }

// ---- FontShelf ----------------------------------------------------------------

namespace {
// Every file the programs use; the fallbacks are tried in this order.
const char* const kFontFiles[] = {
    "LiberationMono-Bold.ttf",    "LiberationMono-Regular.ttf",    "DejaVuSans-Bold.ttf",
    "DejaVuSans.ttf",             "LiberationSans-Regular.ttf",    "LiberationSans-Bold.ttf",
    "LiberationSans-Italic.ttf",  "LiberationSans-BoldItalic.ttf",
};
}  // namespace

FontShelf::FontShelf(std::string folder, Warn warn) : folder_(std::move(folder)), warn_(std::move(warn)) {
  TTF_Init();
  struct stat st {};
  // A copy run in place carries its fonts; an installed one uses the
  // system's, from the font packages it depends on.
  system_ = ::stat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

namespace {

struct SystemFace {
  const char* file;
  const char* family;
  const char* style;
  const char* packagePath;  // where the Debian package puts it
};

// Each file of kFontFiles with the family and style asked of fontconfig, and the path tried when
// fontconfig finds nothing.
constexpr SystemFace kSystemFaces[] = {
    {"LiberationMono-Bold.ttf", "Liberation Mono", "Bold", "/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf"},
    {"LiberationMono-Regular.ttf", "Liberation Mono", "Regular",
     "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"},
    {"DejaVuSans-Bold.ttf", "DejaVu Sans", "Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"DejaVuSans.ttf", "DejaVu Sans", "Book", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"LiberationSans-Regular.ttf", "Liberation Sans", "Regular",
     "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"LiberationSans-Bold.ttf", "Liberation Sans", "Bold", "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
    {"LiberationSans-Italic.ttf", "Liberation Sans", "Italic",
     "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf"},
    {"LiberationSans-BoldItalic.ttf", "Liberation Sans", "Bold Italic",
     "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf"},
};

// Case is ignored, so a family fontconfig reports in other letter case still counts.
bool SameFamily(const char* a, const char* b) { return ::strcasecmp(a, b) == 0; }

}  // namespace

std::string FontShelf::SystemFontPath(const std::string& file, std::string& why) {
  const SystemFace* face = nullptr;
  // An unknown file name gets no path and the reason "no such face".
  for (const SystemFace& f : kSystemFaces)
    if (file == f.file) face = &f;
  if (!face) {
    why = "no such face";
    return {};
  }
  std::string found;
  if (FcInit()) {
    FcPattern* want = FcPatternCreate();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(face->family));
    FcPatternAddString(want, FC_STYLE, reinterpret_cast<const FcChar8*>(face->style));
    // Config and default substitution fill in the pattern before matching, as fontconfig expects.
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    // fontconfig always answers with some font: only the family asked for counts.
    if (FcPattern* got = FcFontMatch(nullptr, want, &result)) {
      FcChar8* family = nullptr;
      FcChar8* path = nullptr;
      if (FcPatternGetString(got, FC_FAMILY, 0, &family) == FcResultMatch &&
          FcPatternGetString(got, FC_FILE, 0, &path) == FcResultMatch) {
        if (SameFamily(reinterpret_cast<const char*>(family), face->family))
          found = reinterpret_cast<const char*>(path);
        else
          why = std::string("fontconfig offers ") + reinterpret_cast<const char*>(family) + " in place of " +
                face->family;
      }
      FcPatternDestroy(got);
    }
    FcPatternDestroy(want);
  }
  // The package path is the fallback when fontconfig fails to start or offers another family.
  if (found.empty() && ::access(face->packagePath, R_OK) == 0) found = face->packagePath;
  // A reason set by a fontconfig mismatch is kept; only an empty one gets this generic line.
  if (found.empty() && why.empty()) why = std::string(face->family) + " is not installed";
  return found;
}

FontShelf::~FontShelf() {
  // Drops the shelf's references before its TTF_Quit; fonts still held elsewhere keep their own
  // library reference.
  open_.clear();
  TTF_Quit();
}

std::string FontShelf::FileFor(px::FontFace face, bool bold, bool italic) {
  switch (face) {
    case px::FontFace::Mono: return bold ? "LiberationMono-Bold.ttf" : "LiberationMono-Regular.ttf";
    case px::FontFace::Sans: return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    case px::FontFace::Arial:
      if (bold && italic) return "LiberationSans-BoldItalic.ttf";
      if (bold) return "LiberationSans-Bold.ttf";
      if (italic) return "LiberationSans-Italic.ttf";
      return "LiberationSans-Regular.ttf";
  }
  // Reached only for a face value outside the cases above.
  return "LiberationSans-Regular.ttf";
}

px::FontPtr FontShelf::Open(const px::FontSpec& request) {
  const int size = std::max(1, request.PixelSize());
  // Sizes below 1 are raised to 1, so they share one key with size 1.
  const auto key = std::make_tuple(int(request.face), size, request.bold, request.italic);
  if (auto it = open_.find(key); it != open_.end()) return it->second;

  const std::string wanted = FileFor(request.face, request.bold, request.italic);
  // The wanted file first, then the rest in kFontFiles order without repeating it: for
  // DejaVuSans.ttf, it comes first, then LiberationMono-Bold.ttf and onward.
  std::vector<std::string> order{wanted};
  for (const char* f : kFontFiles)
    if (f != wanted) order.emplace_back(f);

  px::FontPtr result;
  for (const std::string& file : order) {
    // SDL_ttf's size is in points at 72 dpi, so the pixel size gives the em we want.
    std::string path = folder_ + "/" + file, why;
    if (system_) path = SystemFontPath(file, why);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    if (!f) {
      // warned_ keeps each file's failure to one warning for the shelf's life.
      if (warned_.insert(file).second) {
        if (system_)
          warn_("cannot load font " + file + " (" + (why.empty() ? std::string(TTF_GetError()) : why) +
                "; packages fonts-liberation and fonts-dejavu-core provide it)" +
                (file == wanted ? ": using another font" : ""));
        else
          warn_("cannot load font Fonts/" + file + " (" + TTF_GetError() + ")" +
                (file == wanted ? ": using another font" : ""));
      }
      continue;
    }
    // Faces without a file of their own for this style, and stand-ins, get it made up.
    const std::string got = file;
    int style = TTF_STYLE_NORMAL;
    if (request.bold && got.find("Bold") == std::string::npos) style |= TTF_STYLE_BOLD;
    if (request.italic && got.find("Italic") == std::string::npos) style |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(f, style);
    result = std::make_shared<SdlFont>(f);
    break;
  }
  if (!result) {
    // Said once per shelf, whichever request first finds nothing.
    if (!warnedNone_) warn_("no font loads from " + (system_ ? std::string("the system") : folder_) + ": text stays invisible");
    warnedNone_ = true;
    result = std::make_shared<NullFont>(size);
  }
  // A NullFont is cached too, so later requests with the same key do not retry the files.
  open_.emplace(key, result);
  return result;
}

}  // namespace ui
