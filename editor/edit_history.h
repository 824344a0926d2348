// What the edit area holds, and the steps back and forward through it since
// the editor started. One step is one user action: a click that paints or
// erases a cell, a drag that paints or erases many, a drop of the ball, a run
// of nudges, a direction toggle, Clear, Load.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "rules/level_file.h"

namespace ed {

struct EditState {
  std::array<std::uint8_t, lvl::kCellCount> cells{};
  int ballLeft = 0, ballTop = 0;  // the Ball image in the edit area
  bool down = true;               // BallDir shows the down picture
  bool operator==(const EditState&) const = default;
};

class EditHistory {
 public:
  // The area changed from `before` to `after`; an action that changed
  // nothing is no step. A new step drops what could have been redone.
  // A `joining` action (a nudge of the ball) right after another one, with
  // nothing between them, adds to its step: one undo takes back the run.
  void Record(const EditState& before, const EditState& after, bool joining = false) {
    if (before == after) return;
    redo_.clear();
    const bool join = joining && joinable_ && !undo_.empty() && before == last_;
    joinable_ = joining;
    last_ = after;
    if (!join) undo_.push_back(before);
  }
  // Steps back from `current`; false when there is nothing to undo.
  bool Undo(EditState& current) {
    joinable_ = false;
    return Step(undo_, redo_, current);
  }
  bool Redo(EditState& current) {
    joinable_ = false;
    return Step(redo_, undo_, current);
  }
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // What the file last agreed with (start-up's empty area, a Load, a Save):
  // the area has unsaved changes while it differs from that.
  // A run of nudges ends here too, so that an undo can reach the saved area.
  void MarkSaved(const EditState& s) {
    saved_ = s;
    joinable_ = false;
  }
  bool Unsaved(const EditState& current) const { return current != saved_; }

 private:
  static bool Step(std::vector<EditState>& from, std::vector<EditState>& to, EditState& current) {
    if (from.empty()) return false;
    to.push_back(current);
    current = from.back();
    from.pop_back();
    return true;
  }
  std::vector<EditState> undo_, redo_;
  EditState saved_;
  bool joinable_ = false;  // the last step may take the next joining action
  EditState last_;         // the area after the last step recorded
};

}  // namespace ed
