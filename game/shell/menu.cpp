#include "game/shell/menu.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "game/shell/game.h"
#include "game/state/level_sets.h"
#include "platform/forms/palette.h"
#include "platform/text/language.h"

namespace glinto {

using text::Tr;

namespace {

constexpr px::Colour kStarColour = px::FromBgr(0xB0B0B0);
constexpr int kHelpY = 70;
constexpr int kSetTitleY = 90;
constexpr std::int16_t kHelpStartX = 300;
// The title and its padding: while these have not fully come in, the title pulses.
constexpr std::size_t kTitleColumns = 40;

// Each key name, then what it does: the description's colon follows the
// key's closing bracket.
struct HelpItem {
  const char* key;
  const char* what;
};
constexpr HelpItem kHelpItems[] = {
    {N_("[Left/Right]"), N_(": ball •")},
    {N_("[Up]"), N_(": pause •")},
    {N_("[Down]"), N_(": continue •")},
    // TRANSLATORS: R and Q are the keys themselves; they stay R and Q in every language.
    {N_("[R]"), N_(": restart level •")},
    {N_("[Q]"), N_(": quit game")},
};

}  // namespace

// The help line's two rows: after the title and "During game:", each key
// name in brackets is followed at once by what it does, one space between
// one description and the next key. A key left as it comes is named in the
// language in force; a key the player moved is named as Settings.txt knows it.
HelpLine LayHelpLine(const GameKeys& keys) {
  using C = GameCommand;
  static const GameKeys kDefault{};
  const auto moved = [&keys](std::initializer_list<C> cs) {
    for (C c : cs)
      if (keys[c] != kDefault[c]) return true;
    return false;
  };
  const auto name = [&keys](C c) { return KeyName(keys[c]); };
  const std::initializer_list<C> commands[] = {
      {C::SteerLeft, C::SteerRight}, {C::Pause}, {C::Continue}, {C::Restart}, {C::Quit}};
  std::u32string help = U"« Glinto 1.0 »", keyRow;
  help.resize(kTitleColumns, U' ');
  help += px::DecodeUtf8(Tr("During game:")) + U"  ";
  for (std::size_t i = 0; i < std::size(kHelpItems); ++i) {
    const HelpItem& item = kHelpItems[i];
    const std::initializer_list<C>& cs = commands[i];
    std::string key = Tr(item.key);
    if (moved(cs)) {
      key = "[" + name(*cs.begin());
      if (cs.size() == 2) key += "/" + name(*(cs.begin() + 1));
      key += "]";
    }
    if (i != 0) help += U' ';
    keyRow.resize(help.size(), U' ');
    keyRow += px::DecodeUtf8(key);
    help.resize(keyRow.size(), U' ');
    help += px::DecodeUtf8(Tr(item.what));
  }
  return {px::EncodeUtf8(help), px::EncodeUtf8(keyRow)};
}

namespace {

std::string TitlePart() { return px::EncodeUtf8(px::DecodeUtf8(LayHelpLine({}).help).substr(0, kTitleColumns)); }

}  // namespace

std::string HelpText(const GameKeys& keys) { return LayHelpLine(keys).help; }

std::string KeyText(const GameKeys& keys) { return LayHelpLine(keys).keys; }

void PlaceStars(Game& g) {
  for (Star& star : g.s.Stars) {
    star.x = std::int16_t(g.s.StarRandom.Next() * 256);
    star.y = std::int16_t(g.s.StarRandom.Next() * 160);
    star.speed = std::int16_t(g.s.StarRandom.Next() * 5) + 1;
  }
}

void DrawStars(Game& g, ui::Picture& picture) {
  const int width = picture.surface.Width(), height = picture.surface.Height();
  for (Star& star : g.s.Stars) {
    star.x = std::int16_t(star.x + star.speed);
    if (star.x > width) {
      // Off the right edge: back in at the left on a new row, drawn next frame.
      star.x = -1;
      star.y = std::int16_t(g.s.StarRandom.Next() * height);
      star.speed = std::int16_t(g.s.StarRandom.Next() * 5) + 1;
    } else {
      picture.surface.Point(star.x, star.y, kStarColour, picture.drawWidth);
    }
  }
}

void MenuFrame(Game& g) {
  GameState& s = g.s;
  ui::Picture& screen = g.main.iScreen;
  screen.surface.Blit(0, 0, g.assets.splash);
  DrawStars(g, screen);

  const px::Font* font = g.assets.mono.get();
  // Measured every frame from the same font, so the wrap below meets it exactly.
  const std::string help = HelpText(g.keys);
  const int helpWidth = font ? font->TextWidth(help) : 0;
  if (font) {
    const int fade = 255 - s.HelpFade;
    const bool titleEntering = s.HelpScrollX + font->TextWidth(TitlePart()) > screen.surface.Width();
    font->Draw(screen.surface, s.HelpScrollX, kHelpY, help,
               titleEntering ? px::Rgb(fade, fade, 0) : ui::palette::kYellow);
    font->Draw(screen.surface, s.HelpScrollX, kHelpY, KeyText(g.keys), px::Rgb(fade, fade, fade));
  }

  // The set that Start plays, under the help, outlined in black so that it
  // reads over the stars.
  if (const px::Font* small = g.assets.sans.get()) {
    const std::string title = FitText(small, g.set.ShownTitle(), screen.surface.Width() - 8);
    const int x = (screen.surface.Width() - small->TextWidth(title)) / 2;
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      small->Draw(screen.surface, x + dx, kSetTitleY + dy, title, px::kBlack);
    small->Draw(screen.surface, x, kSetTitleY, title, ui::palette::kLight);
  }

  --s.HelpScrollX;
  if (s.HelpScrollX == -helpWidth) s.HelpScrollX = kHelpStartX;
  s.HelpFade = std::int16_t(s.HelpFade + 2);
  if (s.HelpFade >= 160) s.HelpFade = 0;
}

}  // namespace glinto
