#include "game/shell/menu.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "game/shell/game.h"
#include "game/shell/level_sets.h"

namespace glinto {

namespace {

constexpr px::Colour kStarColour = px::FromBgr(0xB0B0B0);
constexpr int kHelpY = 70;
constexpr px::Colour kSetTitleColour = px::FromBgr(0xE0E0E0);
constexpr int kSetTitleY = 90;
constexpr std::int16_t kHelpStartX = 300;
// The title and its padding: while these have not fully come in, the title pulses.
constexpr std::size_t kTitleColumns = 40;

using Piece = std::pair<std::size_t, std::u32string_view>;

// Spaces everywhere but at the given columns.
std::u32string Columns(const std::vector<Piece>& pieces) {
  std::u32string line;
  for (const auto& [column, text] : pieces) {
    line.resize(column, U' ');
    line += text;
  }
  return line;
}

// The help line's two rows: after the title and "During game:", each key
// name in brackets is followed at once by what it does, one space between
// one description and the next key.
std::pair<std::u32string, std::u32string> HelpRows(const GameKeys& keys) {
  using C = GameCommand;
  const auto name = [&keys](C c) { return px::DecodeUtf8(KeyName(keys[c])); };
  const std::pair<std::u32string, std::u32string_view> entries[] = {
      {U"[" + name(C::SteerLeft) + U"/" + name(C::SteerRight) + U"]", U": ball •"},
      {U"[" + name(C::Pause) + U"]", U": pause •"},
      {U"[" + name(C::Continue) + U"]", U": continue •"},
      {U"[" + name(C::Restart) + U"]", U": restart level •"},
      {U"[" + name(C::Quit) + U"]", U": quit game"},
  };
  std::vector<Piece> help{{0, U"« Glinto 1.0 »"}, {kTitleColumns, U"During game:"}};
  std::vector<Piece> key;
  std::size_t column = kTitleColumns + help.back().second.size() + 2;
  for (const auto& [k, what] : entries) {
    key.push_back({column, k});
    column += k.size();
    help.push_back({column, what});
    column += what.size() + 1;
  }
  return {Columns(help), Columns(key)};
}

std::string TitlePart() { return px::EncodeUtf8(HelpRows({}).first.substr(0, kTitleColumns)); }

}  // namespace

std::string HelpText(const GameKeys& keys) { return px::EncodeUtf8(HelpRows(keys).first); }

std::string KeyText(const GameKeys& keys) { return px::EncodeUtf8(HelpRows(keys).second); }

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
               titleEntering ? px::Rgb(fade, fade, 0) : px::Rgb(255, 255, 0));
    font->Draw(screen.surface, s.HelpScrollX, kHelpY, KeyText(g.keys), px::Rgb(fade, fade, fade));
  }

  // The set that Start plays, under the help, outlined in black so that it
  // reads over the stars.
  if (const px::Font* small = g.assets.sans.get()) {
    const std::string title = FitText(small, g.set.Title(), screen.surface.Width() - 8);
    const int x = (screen.surface.Width() - small->TextWidth(title)) / 2;
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      small->Draw(screen.surface, x + dx, kSetTitleY + dy, title, px::kBlack);
    small->Draw(screen.surface, x, kSetTitleY, title, kSetTitleColour);
  }

  --s.HelpScrollX;
  if (s.HelpScrollX == -helpWidth) s.HelpScrollX = kHelpStartX;
  s.HelpFade = std::int16_t(s.HelpFade + 2);
  if (s.HelpFade >= 160) s.HelpFade = 0;
}

}  // namespace glinto
