#include "editor/editor_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace ed {

using namespace layout;

namespace {

template <std::size_t... I>
std::array<ui::Label, 4> MakeCommands(std::index_sequence<I...>) {
  return {ui::Label(kCommand[I].name, kCommand[I].rect, int(I))...};
}

template <std::size_t... I>
std::array<ui::Image, 16> MakeBricks(std::index_sequence<I...>) {
  return {ui::Image("Brick", kBrick[I], int(I))...};
}

void SetText(ui::Label& l, const TextDef& def, const px::FontPtr& font) {
  l.caption = def.caption;
  l.font = font;
  l.foreColor = kYellow;
  l.transparent = true;
}

// The cell that holds pixel (x, y) of the edit area.
Cell CellAt(double x, double y) { return {int(std::floor(x / 32)), int(std::floor(y / 16))}; }

}  // namespace

EditorForm::EditorForm(ui::Ui& u, std::string programFolder, const EditorPictures& pictures)
    : ui::Form(u, "frmMain", kWidth, kHeight, kGrey),
      Label1(kLabel1.name, kLabel1.rect),
      Label3(kLabel3.name, kLabel3.rect),
      lblMsg(kLblMsg.name, kLblMsg.rect),
      Label2(kLabel2.name, kLabel2.rect),
      Label4(kLabel4.name, kLabel4.rect),
      lstLevels("lstLevels", kLevelList),
      ScreenPreview("ScreenPreview", kScreenPreview, px::kBlack),
      BallDirPreview("BallDirPreview", kBallDirPreview),
      Command(MakeCommands(std::make_index_sequence<4>())),
      EditScreen("EditScreen", kEditScreen, px::kBlack),
      Ball("Ball", {kBallStartLeft, kBallStartTop, kBallSize, kBallSize}),
      Brick(MakeBricks(std::make_index_sequence<16>())),
      BallDir("BallDir", kBallDir),
      BallUp("BallUp", {0, 0, kBallSize, kBallSize}),
      BallDown("BallDown", {0, 0, kBallSize, kBallSize}),
      programFolder_(std::move(programFolder)),
      levelFolders_(programFolder_ + "/Levels", ""),
      pictures_(pictures) {
  const px::FontPtr font = ui.host.OpenFont(px::FontSpec{px::FontFace::Sans, 8.25, true});
  cursor = pictures_.Hand();
  PaintDecoration();

  SetText(Label1, kLabel1, font);
  SetText(Label3, kLabel3, font);
  SetText(lblMsg, kLblMsg, font);
  SetText(Label2, kLabel2, font);
  SetText(Label4, kLabel4, font);
  for (ui::Label* l : {&Label1, &Label3, &lblMsg, &Label2, &Label4}) Add(*l);

  lstLevels.font = font;
  lstLevels.foreColor = kYellow;
  lstLevels.backColor = px::kBlack;
  lstLevels.Changed = [this] { lstLevels_Click(); };
  Add(lstLevels);

  Add(ScreenPreview);
  BallDirPreview.stretch = true;
  Add(BallDirPreview);

  for (int i = 0; i < 4; ++i) {
    ui::Label& c = Command[std::size_t(i)];
    c.caption = kCommand[std::size_t(i)].caption;
    c.font = font;
    c.foreColor = kBandBlue;
    c.backColor = kYellow;
    c.align = ui::Align::Center;
    c.MouseDown = [this, i](const ui::MouseArgs& a) { Command_MouseDown(i, a); };
    c.MouseUp = [this, i](const ui::MouseArgs& a) { Command_MouseUp(i, a); };
    c.Click = [this, i] { Command_Click(i); };
    Add(c);
  }

  EditScreen.foreColor = kHoverRed;
  EditScreen.drawWidth = kPen;
  EditScreen.MouseDown = [this](const ui::MouseArgs& a) { EditScreen_MouseDown(a); };
  EditScreen.MouseMove = [this](const ui::MouseArgs& a) { EditScreen_MouseMove(a); };
  EditScreen.DragDrop = [this](ui::Control& s, double x, double y) { EditScreen_DragDrop(s, x, y); };
  Add(EditScreen);
  Ball.picture = &pictures_.ball;
  Ball.keyed = true;
  Ball.draggable = true;
  Ball.cursor = pictures_.HandMove();
  EditScreen.Add(Ball);

  for (int i = 0; i < 16; ++i) {
    ui::Image& b = Brick[std::size_t(i)];
    b.picture = &pictures_.bricks[std::size_t(i)];
    b.Click = [this, i] { Brick_Click(i); };
    b.visible = i != 0;
    Add(b);
  }

  BallUp.picture = &pictures_.ballUp;
  BallDown.picture = &pictures_.ballDown;
  BallUp.visible = BallDown.visible = false;
  BallDir.Click = [this] { BallDir_Click(); };
  for (ui::Image* i : {&BallDir, &BallUp, &BallDown}) Add(*i);

  KeyDown = [this](ui::Key k, int shift) { Form_KeyDown(k, shift); };
}

void EditorForm::PaintDecoration() {
  canvas.Fill(kGrey);
  canvas.FillRect({0, kBlackFrom, kWidth, kHeight - kBlackFrom}, px::kBlack);
  for (const px::Rect& band : {kMsgBand, kCommandBand, kClearBand}) canvas.FillRect(band, kBandBlue);
  canvas.Blit(kScreenBorder.x, kScreenBorder.y, pictures_.screenBorder, 0, 0, kScreenBorder.w, kScreenBorder.h);
  canvas.StretchBlit(kSmallBall, pictures_.smallBall,
                     {0, 0, pictures_.smallBall.Width(), pictures_.smallBall.Height()}, true);
  const px::Rect& p = kPaletteOutline;
  canvas.RectOutline(p.x, p.y, p.x + p.w - 1, p.y + p.h - 1, kOutline);
  const px::Rect& o = kPreviewOutline;
  ScreenPreview.surface.RectOutline(o.x, o.y, o.x + o.w - 1, o.y + o.h - 1, kOutline);
}

// ---- start-up and the level list ----------------------------------------------

bool EditorForm::Form_Load() {
  if (!levelFolders_.Fill(lstLevels)) {
    ui::MessageBoxSpec box;
    box.title = kTitle;
    box.text = "Folder not found: 'Levels'";
    box.icon = ui::MessageIcon::Exclamation;
    ui.host.MessageBox(box);
    return false;
  }
  if (!ui.host.OpenWindow({kCaption, kWidth, kHeight, &pictures_.icon, false})) {
    std::fprintf(stderr, "Editor: the window could not be opened\n");
    return false;
  }
  running_ = true;
  Show();
  Brick_Click(1);
  BallDir.picture = &pictures_.ballDown;
  return true;
}

std::string EditorForm::SelectedName() const {
  const int i = lstLevels.ListIndex();
  if (i < 0 || i >= int(lstLevels.Items().size())) return {};
  return lstLevels.Items()[std::size_t(i)];
}

std::string EditorForm::ReadProblem(const std::string& name, const lvl::ReadResult& r) {
  if (r.status == lvl::ReadStatus::Short) return name + " is damaged: " + r.reason;
  return name + " could not be read: " + r.reason;
}

void EditorForm::lstLevels_Click() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  LevelPath = levelFolders_.ReadPath(name);
  const lvl::ReadResult r = LoadPreview();
  lblMsg.caption = r.ok() ? name + " selected" : ReadProblem(name, r);
  SetFocus(&EditScreen);
}

lvl::ReadResult EditorForm::LoadPreview() {
  lvl::LevelRecord level;
  const lvl::ReadResult r = lvl::ReadLevelFile(LevelPath, level);
  if (!r.ok()) return r;
  PreviewLevel = level;
  // The 80 half-size cells cover everything drawn before, the ball included.
  for (int column = 0; column < lvl::kColumns; ++column)
    for (int row = 0; row < lvl::kRows; ++row)
      ScreenPreview.surface.StretchBlit({kPreviewOrigin + 16 * column, kPreviewOrigin + 8 * row, 16, 8},
                                        BrickPicture(PreviewLevel.Cell(column, row)), {0, 0, 32, 16});
  // Half of where the ball would stand in the edit area, kept inside the cells.
  const int left = std::clamp<int>(PreviewLevel.start.x, 0, kBallMaxLeft);
  const int y = std::clamp<int>(PreviewLevel.start.y - 2, 0, kBallMaxTop) + 2;
  ScreenPreview.surface.StretchBlit({left / 2 + kPreviewOrigin, y / 2 + kPreviewOrigin - 1, 7, 7},
                                    pictures_.ball, {0, 0, pictures_.ball.Width(), pictures_.ball.Height()},
                                    true);
  BallDirPreview.picture = PreviewLevel.start.dir == 1 ? &pictures_.ballDown : &pictures_.ballUp;
  ui.Refresh();
  return r;
}

void EditorForm::Form_KeyDown(ui::Key key, int shift) {
  const bool ctrlAlone = shift == ui::kCtrl;
  const int i = lstLevels.ListIndex();
  switch (key) {
    case ui::Key::Escape: Command_Click(kExit); break;
    case ui::Key::Left: NudgeLeft(); break;
    case ui::Key::Right: NudgeRight(); break;
    case ui::Key::Up:
      if (!ctrlAlone) NudgeUp();
      else if (i > 0) lstLevels.SetListIndex(i - 1);
      break;
    case ui::Key::Down:
      if (!ctrlAlone) NudgeDown();
      else if (i >= 0 && i < int(lstLevels.Items().size()) - 1) lstLevels.SetListIndex(i + 1);
      break;
    default: break;
  }
}

// ---- edit area and palette ----------------------------------------------------

const px::Surface& EditorForm::BrickPicture(int code) const {
  // Codes the palette does not have look like the brick that nothing removes.
  if (code < 0 || code > 15) code = lvl::kIndestructible;
  return *Brick[std::size_t(code)].picture;
}

void EditorForm::DrawCell(int column, int row) {
  EditScreen.surface.Blit(32 * column, 16 * row, BrickPicture(EditLevel.Cell(column, row)), 0, 0, 32, 16);
}

void EditorForm::Brick_Click(int index) {
  if (index < 0 || index > 15) return;
  auto frame = [this](int i, px::Colour c) {
    const px::Rect& r = Brick[std::size_t(i)].rect;
    canvas.RectOutline(r.x - 2, r.y - 2, r.x + 34, r.y + 18, c, kPen);
  };
  frame(SelectedBrick, px::kBlack);
  frame(index, kPressedRed);
  SelectedBrick = index;
  ui.Refresh();
}

void EditorForm::EditScreen_MouseDown(const ui::MouseArgs& a) {
  if (a.x < 0 || a.x >= EditScreen.rect.w || a.y < 0 || a.y >= EditScreen.rect.h) return;
  const Cell c = CellAt(a.x, a.y);
  if (a.button == ui::MouseButton::Left) {
    EditLevel.SetCell(c.column, c.row, std::uint8_t(SelectedBrick));
  } else if (a.button == ui::MouseButton::Right) {
    EditLevel.SetCell(c.column, c.row, lvl::kEmpty);
  } else {
    return;
  }
  DrawCell(c.column, c.row);
  ui.Refresh();
}

void EditorForm::EditScreen_MouseMove(const ui::MouseArgs& a) {
  if (a.x < 0 || a.x >= EditScreen.rect.w || a.y < 0 || a.y >= EditScreen.rect.h) return;
  HoverCell = CellAt(a.x, a.y);
  if (HoverCell != FramedCell) {
    DrawCell(FramedCell.column, FramedCell.row);
    FramedCell = HoverCell;
  }
  const int x = 32 * HoverCell.column, y = 16 * HoverCell.row;
  EditScreen.surface.RectOutline(x + 1, y + 1, x + 31, y + 15, EditScreen.foreColor, EditScreen.drawWidth);
  ui.Refresh();
}

void EditorForm::DrawEditScreen() {
  for (int column = 0; column < lvl::kColumns; ++column)
    for (int row = 0; row < lvl::kRows; ++row) DrawCell(column, row);
  PlaceBall(EditLevel.start.x, EditLevel.start.y - 2);
  BallDir.picture = EditLevel.start.dir == 1 ? &pictures_.ballDown : &pictures_.ballUp;
  ui.Refresh();
}

// ---- the ball ----------------------------------------------------------------

void EditorForm::PlaceBall(int left, int top) {
  // A start from a file that the editor did not write may lie outside the
  // edit area: bring it to the nearest place inside.
  Ball.rect.x = std::clamp(left, 0, kBallMaxLeft);
  Ball.rect.y = std::clamp(top, 0, kBallMaxTop);
  ui.Refresh();
}

void EditorForm::EditScreen_DragDrop(ui::Control&, double x, double y) {
  const Cell c = CellAt(x, y);
  PlaceBall(32 * c.column + 8, 16 * c.row);
}

// Clamped rather than stepped past the edge, so that an odd start read from
// a file cannot take the ball out of the edit area.
void EditorForm::NudgeLeft() {
  if (Ball.rect.x > 0) PlaceBall(Ball.rect.x - 2, Ball.rect.y);
}
void EditorForm::NudgeRight() {
  if (Ball.rect.x < kBallMaxLeft) PlaceBall(Ball.rect.x + 2, Ball.rect.y);
}
void EditorForm::NudgeUp() {
  if (Ball.rect.y > 0) PlaceBall(Ball.rect.x, Ball.rect.y - 2);
}
void EditorForm::NudgeDown() {
  if (Ball.rect.y < kBallMaxTop) PlaceBall(Ball.rect.x, Ball.rect.y + 2);
}

void EditorForm::BallDir_Click() {
  BallDir.picture = BallDirShowsDown() ? &pictures_.ballUp : &pictures_.ballDown;
  ui.Refresh();
}

bool EditorForm::CheckBallPosition() {
  const int left = Ball.rect.x, top = Ball.rect.y;
  const Cell corners[] = {CellAt(left, top), CellAt(left + kBallSize - 1, top),
                          CellAt(left, top + kBallSize - 1), CellAt(left + kBallSize - 1, top + kBallSize - 1)};
  for (const Cell& c : corners) {
    const bool inside = c.column >= 0 && c.column < lvl::kColumns && c.row >= 0 && c.row < lvl::kRows;
    if (!inside || EditLevel.Cell(c.column, c.row) != lvl::kEmpty) {
      lblMsg.caption = "Incorrect ball position";
      ui.Refresh();
      return false;
    }
  }
  return true;
}

// ---- commands ----------------------------------------------------------------

void EditorForm::Command_MouseDown(int index, const ui::MouseArgs&) {
  const px::Rect& r = Command[std::size_t(index)].rect;
  canvas.RectOutline(r.x - 2, r.y - 2, r.x + 44, r.y + 16, kPressedRed, kPen);
  ui.Refresh();
}

void EditorForm::Command_MouseUp(int index, const ui::MouseArgs&) {
  const px::Rect& r = Command[std::size_t(index)].rect;
  canvas.RectOutline(r.x - 2, r.y - 2, r.x + 44, r.y + 16, kBandBlue, kPen);
  ui.Refresh();
}

void EditorForm::Command_Click(int index) {
  switch (index) {
    case kClear: ClearCommand(); break;
    case kLoad: LoadCommand(); break;
    case kSave: SaveCommand(); break;
    case kExit: ExitCommand(); break;
    default: break;
  }
  ui.Refresh();
}

void EditorForm::ClearCommand() {
  EditLevel.cells.fill(lvl::kEmpty);
  EditLevel.start = {kBallStartLeft, kBallStartTop, 1};
  DrawEditScreen();
  PlaceBall(kBallStartLeft, kBallStartTop);
}

void EditorForm::LoadCommand() {
  if (LevelPath.empty()) {
    lblMsg.caption = "No level selected";
    return;
  }
  const std::string name = SelectedName();
  lvl::LevelRecord level;
  const lvl::ReadResult r = lvl::ReadLevelFile(LevelPath, level);
  if (!r.ok()) {
    lblMsg.caption = ReadProblem(name, r);
    return;
  }
  EditLevel = level;
  DrawEditScreen();
  lblMsg.caption = name + " loaded";
}

void EditorForm::SaveCommand() {
  if (LevelPath.empty()) {
    lblMsg.caption = "No level selected";
    return;
  }
  if (!CheckBallPosition()) return;
  const std::string name = SelectedName();
  lvl::LevelRecord level = EditLevel;
  level.start = {std::int16_t(Ball.rect.x), std::int16_t(Ball.rect.y + 2), std::int16_t(BallDirShowsDown() ? 1 : -1)};
  std::string reason;
  const std::string target = levelFolders_.SavePath(name, reason);
  if (target.empty() || !lvl::WriteLevelFile(target, level, reason)) {
    lblMsg.caption = name + " could not be saved: " + reason;
    return;
  }
  LevelPath = target;
  EditLevel.start = level.start;
  const lvl::ReadResult r = LoadPreview();
  lblMsg.caption = r.ok() ? name + " saved" : ReadProblem(name, r);
}

void EditorForm::ExitCommand() {
  running_ = false;
  Hide();
}

}  // namespace ed
