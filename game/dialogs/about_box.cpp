/*
 * Builds the About window's captions, fonts and colours from the game's assets and wires up its
 * two clickable labels. The licence line asks the host to open the licence's link and shows an
 * error box when it cannot. OK, and the keys Enter, Esc, pad A and pad B, hide the window.
 */
#include "game/dialogs/about_box.h"

#include <initializer_list>

#include "game/shell/game.h"
#include "platform/files/command_line.h"
#include "platform/forms/palette.h"
#include "platform/text/language.h"

namespace glinto {

using text::Fill;
using text::Tr;

namespace {
using ui::palette::kGrey;
using ui::palette::kLight;
using ui::palette::kYellow;
constexpr px::Colour kPaleYellow = px::Rgb(255, 255, 192);

// The licence line: everything in the game is under it.
constexpr const char* kLicence = N_("Free software: GNU GPL version 3 or later");
// Not passed through Tr, so it reads the same in every language.
constexpr const char* kAuthor = "© 2026 Glinto";
// As the README's "Report a problem" says it.
constexpr const char* kReport =
    N_("Found a problem? Report it where you got Glinto; the README, under “Report a problem”, says what to send.");
}  // namespace

AboutBox::AboutBox(Game& g) : ui::Form(g.ui, "frmAbout", 320, 201), g_(g) {
  const Assets& a = g.assets;
  Shape1.borderColor = kGrey;
  struct Text {
    ui::Label& label;
    const char* caption;
    const px::FontPtr& font;
    px::Colour colour;
  };
  // Declared before the loop so that it outlives the initializer list built from it.
  const std::string title = std::string("Glinto ") + files::Version();
  // N_ only marks the licence and report texts; they are translated here, at use.
  for (const Text& t : {Text{Label1, title.c_str(), a.caption, kYellow}, Text{Label2, Tr(kReport), a.sans, kPaleYellow},
                        Text{Label4, kAuthor, a.sans, kLight}, Text{Licence, Tr(kLicence), a.sans, kYellow},
                        Text{Command, Tr("OK"), a.sans, kLight}}) {
    t.label.caption = t.caption;
    t.label.font = t.font;
    t.label.foreColor = t.colour;
    t.label.align = ui::Align::Center;
    // Only OK is opaque, so its grey back colour shows.
    t.label.transparent = &t.label != &Command;
  }
  Label2.wordWrap = true;
  Command.backColor = kGrey;
  Licence.cursor = &a.hand;
  Licence.toolTip = kLicenceUrl;
  Licence.toolTipFont = a.sans;
  Licence.Click = [this] { Licence_Click(); };
  Command.Click = [this] { Command_Click(); };
  Command.pressedColour = kLight;
  Command.releasedColour = backColor;
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Shape1, &Label1, &Label2, &Label4, &Licence, &Command})
    Add(*c);
  // OK without the mouse: Enter or Esc, and the pad's A or B.
  KeyDown = [this](ui::Key k, int) {
    if (k == ui::Key::Enter || k == ui::Key::Escape || k == ui::Key::PadA || k == ui::Key::PadB)
      Command_Click();
  };
  Centre();
}

void AboutBox::Licence_Click() {
  // When the host cannot open the link, a critical box shows the link itself so it can be typed.
  if (g_.host.OpenUrl(kLicenceUrl)) return;
  ui::MessageBoxSpec box;
  box.title = kTitle;
  box.text = Fill(Tr("The licence's text could not be opened: %1"), {kLicenceUrl});
  box.buttons = {Tr("OK")};
  box.icon = ui::MessageIcon::Critical;
  g_.host.MessageBox(box);
}

void AboutBox::Command_Click() { Hide(); }


}  // namespace glinto
