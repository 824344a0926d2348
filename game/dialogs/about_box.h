// frmAbout: the name and version, the licence (a link to its text), and
// where to report a problem; OK closes it.
#pragma once
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace glinto {

class Game;

// The licence's text, which the licence line opens.
inline constexpr const char* kLicenceUrl = "https://www.gnu.org/licenses/gpl-3.0.html";

class AboutBox : public ui::Form {
 public:
  explicit AboutBox(Game& g);

  void Licence_Click();
  void Command_Click();

  ui::Shape Shape1{"Shape1", {1, 1, 319, 200}};
  ui::Label Label1{"Label1", {40, 14, 240, 32}};       // name and version
  ui::Label Label4{"Label4", {40, 50, 240, 13}};       // copyright
  ui::Label Label2{"Label2", {16, 70, 288, 52}};       // where to report a problem
  ui::Label Licence{"Licence", {6, 128, 308, 13}};     // a link to the licence's text
  ui::LabelButton Command{"Command", {133, 162, 54, 15}};

 private:
  Game& g_;
};

}  // namespace glinto
