#include "editor/editor_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/files/command_line.h"
#include "platform/text/language.h"
#include "rules/field.h"

namespace ed {

using text::Fill;
using text::Tr;

using namespace layout;
using rules::kCellHeight;
using rules::kCellWidth;

namespace {

template <std::size_t... I>
std::array<ui::LabelButton, kCommandCount> MakeCommands(std::index_sequence<I...>) {
  return {ui::LabelButton(kCommand[I].name, kCommand[I].rect, int(I))...};
}

template <std::size_t... I>
std::array<ui::Image, 16> MakeBricks(std::index_sequence<I...>) {
  return {ui::Image("Brick", kBrick[I], int(I))...};
}

void SetText(ui::Label& l, const TextDef& def, const px::FontPtr& font) {
  l.caption = Tr(def.caption);
  l.font = font;
  l.foreColor = kYellow;
  l.transparent = true;
}

bool InGrid(Cell c) { return c.column >= 0 && c.column < lvl::kColumns && c.row >= 0 && c.row < lvl::kRows; }

// What a level maker must hear of cells the game will not play: the first
// one, in the game's words, and how many more there are.
std::string NoBrickNote(const lvl::LevelRecord& level) {
  const lvl::NoBrick bad = lvl::FindNoBrick(level);
  if (bad.count == 0) return {};
  std::string note = ": " + lvl::NoBrickText(bad);
  if (bad.count > 1) note += Fill(Tr(" (and %1 more)"), {std::to_string(bad.count - 1)});
  return note;
}

}  // namespace

std::string ClearedText(int ticks, int pace) {
  const std::string n = std::to_string(ticks), held = std::to_string(pace);
  if (pace <= 1)
    return Fill(text::TrN("%1 tick, keys may change at every tick", "%1 ticks, keys may change at every tick",
                          (unsigned long)ticks),
                {n});
  // Two counts, each with its own plural form.
  return Fill(text::TrN("%1 tick", "%1 ticks", (unsigned long)ticks), {n}) +
         Fill(text::TrN(", each key held at least %1 tick", ", each key held at least %1 ticks", (unsigned long)pace),
              {held});
}

px::Colour TrailColour(double along) {
  along = std::clamp(along, 0.0, 1.0);
  const auto mix = [along](int from, int to) { return int(std::lround(from + (to - from) * along)); };
  return px::Rgb(mix(kTrailStart >> 16 & 0xFF, kTrailEnd >> 16 & 0xFF), mix(kTrailStart >> 8 & 0xFF, kTrailEnd >> 8 & 0xFF),
                 mix(kTrailStart & 0xFF, kTrailEnd & 0xFF));
}

int LinesNeeded(const px::Font& font, const std::string& text, int width) {
  const std::vector<std::string> lines = ui::WrapLines(font, text, width);
  for (const std::string& l : lines)
    if (font.TextWidth(l) > width) return 1000;
  return int(lines.size());
}

FittedMessage FitMessage(const px::Font& font, const px::Font& narrow, int width, const std::string& before,
                         const std::string& name, const std::string& after) {
  const std::string whole = before + name + after;
  if (font.TextWidth(whole) <= width) return {whole, false, 1};
  if (narrow.TextWidth(whole) <= width) return {whole, true, 1};
  // Two lines keep the name whole where they can; the name gives way
  // before the reason, which is the point of the message.
  const std::size_t length = px::DecodeUtf8(name).size();
  FittedMessage m{whole, true, 2};
  for (std::size_t keep = length; keep + 1 > 0; --keep) {
    m.text = before + px::ElideMiddle(name, keep) + after;
    if (LinesNeeded(narrow, m.text, width) <= 2) return m;
    if (keep < 4) break;
  }
  return m;
}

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
      Command(MakeCommands(std::make_index_sequence<kCommandCount>())),
      EditScreen("EditScreen", kEditScreen, px::kBlack),
      Ball("Ball", {kBallStartLeft, kBallStartTop, kBallSize, kBallSize}),
      Brick(MakeBricks(std::make_index_sequence<16>())),
      Palette("Palette", {kPaletteOutline.x + 3, kPaletteOutline.y + 3, kPaletteOutline.w - 6, kPaletteOutline.h - 6}),
      BallDir("BallDir", kBallDir),
      BallUp("BallUp", {0, 0, kBallSize, kBallSize}),
      BallDown("BallDown", {0, 0, kBallSize, kBallSize}),
      LabelSet(kLabelSet.name, kLabelSet.rect),
      lblSetName("lblSetName", kSetName),
      lblSetLevels("lblSetLevels", kSetLevels),
      Label5(kLabelSetTitle.name, kLabelSetTitle.rect),
      Label6(kLabelAuthor.name, kLabelAuthor.rect),
      Label7(kLabelLicense.name, kLabelLicense.rect),
      Label8(kLabelLevelTitle.name, kLabelLevelTitle.rect),
      txtSetTitle("txtSetTitle", kSetTitle),
      txtAuthor("txtAuthor", kAuthor),
      txtLicense("txtLicense", kLicense),
      txtLevelTitle("txtLevelTitle", kLevelTitle),
      FocusMark("FocusMark"),
      PollTimer(u, 100),
      programFolder_(std::move(programFolder)),
      pictures_(pictures),
      shippedFolders_(programFolder_ + "/Levels", "") {
  doc_ = std::make_unique<Document>(shippedFolders_, sets::EditedSet::Shipped(programFolder_ + "/Levels"), Talk());
  const px::FontPtr font = ui.host.OpenFont(px::FontSpec{px::FontFace::Sans, 8.25, true});
  font_ = font;
  narrowFont_ = ui.host.OpenFont(px::FontSpec{px::FontFace::Arial, 8.25, false});
  picturesFolder = programFolder_ + "/Pictures";
  cursor = pictures_.Hand();
  PaintDecoration();

  SetText(Label1, kLabel1, font);
  SetText(Label3, kLabel3, font);
  SetText(lblMsg, kLblMsg, font);
  // Opaque on the band's blue, so that a second line above the band reads
  // like the band.
  lblMsg.transparent = false;
  lblMsg.backColor = kBandBlue;
  SetText(Label2, kLabel2, font);
  SetText(Label4, kLabel4, font);
  for (ui::Label* l : {&Label1, &Label3, &lblMsg, &Label2, &Label4}) Add(*l);
  SetText(LabelSet, kLabelSet, font);
  SetText(Label5, kLabelSetTitle, font);
  SetText(Label6, kLabelAuthor, font);
  SetText(Label7, kLabelLicense, font);
  SetText(Label8, kLabelLevelTitle, font);
  SetText(lblSetName, {"", kSetName, ""}, font);
  SetText(lblSetLevels, {"", kSetLevels, ""}, font);
  for (ui::Label* l : {&LabelSet, &lblSetName, &lblSetLevels, &Label5, &Label6, &Label7, &Label8}) Add(*l);
  const std::tuple<ui::TextBox*, std::size_t, Field, const char*> fields[] = {
      {&txtSetTitle, sets::kMaxTitle, Field::SetTitle, N_("The set title takes at most %1 characters")},
      {&txtAuthor, sets::kMaxAuthor, Field::Author, N_("The author takes at most %1 characters")},
      {&txtLicense, sets::kMaxLicense, Field::License, N_("The licence takes at most %1 characters")},
      {&txtLevelTitle, sets::kMaxLevelTitle, Field::LevelTitle, N_("A level title takes at most %1 characters")}};
  for (auto [t, limit, f, full] : fields) {
    t->font = font;
    t->maxLength = limit;
    t->Changed = [this, f = f, t = t] { Field_Changed(f, *t); };
    t->Refused = [this, full = full, limit = limit](const std::u32string&, bool atLimit) {
      if (atLimit) ShowMessage(Fill(Tr(full), {std::to_string(limit)}));
    };
    Add(*t);
  }

  lstLevels.font = font;
  lstLevels.foreColor = kYellow;
  lstLevels.backColor = px::kBlack;
  lstLevels.Changed = [this] { lstLevels_Click(); };
  // Each level by its number and its title in set.txt.
  lstLevels.Shown = [this](const std::string& item) {
    const int n = sets::LevelNumberOf(item);
    if (n == 0) return item;
    std::string title;
    for (int i = 0; i < doc_->Levels(); ++i)
      if (doc_->NameAt(i) == item) title = doc_->TitleAt(i);
    return item.substr(3, 2) + "  " + (title.empty() ? item : title);
  };
  Add(lstLevels);

  Add(ScreenPreview);
  BallDirPreview.stretch = true;
  Add(BallDirPreview);

  for (int i = 0; i < kCommandCount; ++i) {
    ui::LabelButton& c = Command[std::size_t(i)];
    c.caption = Tr(kCommand[std::size_t(i)].caption);
    // Every button is wide enough for its caption in every language.
    c.font = font;
    c.foreColor = kBandBlue;
    c.backColor = kYellow;
    c.align = ui::Align::Center;
    // The pressed frame is painted over with the blue of the band it lies on.
    c.pressedColour = kPressedRed;
    c.releasedColour = kBandBlue;
    c.framePen = kPen;
    c.Click = [this, i] { Command_Click(i); };
    if (i == kMoveUp || i == kMoveDown) {
      c.toolTip = Tr(i == kMoveUp ? kMoveUpTip : kMoveDownTip);
      c.toolTipFont = font;
    }
    Add(c);
  }

  EditScreen.foreColor = kHoverRed;
  EditScreen.drawWidth = kPen;
  EditScreen.MouseDown = [this](const ui::MouseArgs& a) { EditScreen_MouseDown(a); };
  EditScreen.MouseMove = [this](const ui::MouseArgs& a) { EditScreen_MouseMove(a); };
  EditScreen.MouseUp = [this](const ui::MouseArgs& a) { EditScreen_MouseUp(a); };
  EditScreen.focusable = true;
  EditScreen.DragDrop = [this](ui::Control& s, double x, double y) { EditScreen_DragDrop(s, x, y); };
  Add(EditScreen);
  Ball.picture = &pictures_.ball;
  Ball.keyed = true;
  Ball.draggable = true;
  Ball.cursor = pictures_.HandMove();
  EditScreen.Add(Ball);

  // Under the bricks, so that a click on a brick still chooses it.
  Palette.border = false;
  Palette.focusable = true;
  Add(Palette);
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
  FocusMark.marked = {&lstLevels, &EditScreen, &Palette};
  FocusMark.color = kYellow;
  Add(FocusMark);

  KeyDown = [this](ui::Key k, int shift) { Form_KeyDown(k, shift); };
  keyRepeats = true;  // nudges and list steps go on while the arrow is held
  PollTimer.Tick = [this] { PollTimer_Timer(); };
}

void EditorForm::PaintDecoration() {
  canvas.Fill(kGrey);
  canvas.FillRect({0, kBlackFrom, kWidth, kHeight - kBlackFrom}, px::kBlack);
  for (const px::Rect& band : {kMsgBand, kCommandBand, kClearBand, kMoveBand}) canvas.FillRect(band, kBandBlue);
  canvas.Blit(kScreenBorder.x, kScreenBorder.y, pictures_.screenBorder, 0, 0, kScreenBorder.w, kScreenBorder.h);
  canvas.StretchBlit(kSmallBall, pictures_.smallBall,
                     {0, 0, pictures_.smallBall.Width(), pictures_.smallBall.Height()}, true);
  const px::Rect& p = kPaletteOutline;
  canvas.RectOutline(p.x, p.y, p.x + p.w - 1, p.y + p.h - 1, kGrey);
  const px::Rect& o = kPreviewOutline;
  ScreenPreview.surface.RectOutline(o.x, o.y, o.x + o.w - 1, o.y + o.h - 1, kGrey);
}

// ---- start-up and the level list ----------------------------------------------

bool EditorForm::Form_Load() {
  if (!shippedFolders_.Fill(lstLevels)) {
    // One line on stderr too, for whoever started the editor.
    std::fprintf(stderr, "%s: Folder not found: 'Levels' (%s)\n", files::ProgramName(),
                 shippedFolders_.ShippedFolder().c_str());
    ui::MessageBoxSpec box;
    box.title = Tr(kTitle);
    box.text = Tr("Folder not found: 'Levels'");
    box.icon = ui::MessageIcon::Exclamation;
    ui.host.MessageBox(box);
    return false;
  }
  if (!ui.host.OpenWindow({WindowTitle(), kWidth, kHeight, &pictures_.icon, false})) {
    return false;  // the host has said why
  }
  running_ = true;
  Show();
  Brick_Click(1);
  PlaceBall();
  doc_->MarkEditSaved();
  Sync();
  return true;
}

void EditorForm::UseLevelFolders(LevelFolders folders) {
  shippedFolders_ = std::move(folders);
  doc_ = std::make_unique<Document>(shippedFolders_, sets::EditedSet::Shipped(shippedFolders_.ShippedFolder()), Talk());
}

DocumentTalk EditorForm::Talk() {
  DocumentTalk t;
  t.ask = [this](const Question& q) {
    // The question is read over the window: it shows the set as the
    // document has just found it on disk, not as it was before the command.
    ShowDocument();
    ui::MessageBoxSpec box;
    box.title = Tr(kTitle);
    box.icon = ui::MessageIcon::Question;
    box.text = q.text;
    box.buttons = q.buttons;
    box.defaultButton = q.defaultButton;
    box.escapeButton = q.escapeButton;
    return ui.host.MessageBox(box);
  };
  t.say = [this](const std::string& before, const std::string& name, const std::string& after) {
    ShowMessage(before, name, after);
  };
  return t;
}

void EditorForm::ShowDocument() {
  Sync();
  if (doc_->Selected() >= 0) LoadPreview();
  DrawEditScreen();
  ui.RefreshNow();
}

std::string EditorForm::SelectedName() const { return doc_->SelectedName(); }

void EditorForm::ShowReadProblem(const std::string& name, const lvl::ReadResult& r) {
  if (r.status == lvl::ReadStatus::Short) ShowMessage("", name, Fill(Tr(" is damaged: %1"), {r.reason}));
  else ShowMessage("", name, Fill(Tr(" could not be read: %1"), {r.reason}));
}

void EditorForm::ShowMessage(const std::string& before, const std::string& name, const std::string& after) {
  verdictShown_ = false;
  const FittedMessage m = FitMessage(*font_, *narrowFont_, kLblMsg.rect.w, before, name, after);
  lblMsg.caption = m.text;
  lblMsg.font = m.narrow ? narrowFont_ : font_;
  lblMsg.wordWrap = m.lines > 1;
  const int h = m.lines > 1 ? 2 * narrowFont_->LineHeight() + 1 : kLblMsg.rect.h;
  lblMsg.rect = {kLblMsg.rect.x, kMsgBottom - h, kLblMsg.rect.w, h};
  ui.Refresh();
}

void EditorForm::lstLevels_Click() {
  if (syncing_) return;
  EndStroke();
  doc_->Select(lstLevels.ListIndex());
  // A set changed on disk is shown as it is now; the selection follows its level.
  doc_->Refresh();
  Sync();
  const std::string name = SelectedName();
  if (name.empty()) return;
  const lvl::ReadResult r = LoadPreview();
  if (r.ok()) ShowMessage("", name, Tr(" selected") + NoBrickNote(PreviewLevel));
  else ShowReadProblem(name, r);
  SetFocus(&EditScreen);
}

lvl::ReadResult EditorForm::LoadPreview() {
  lvl::LevelRecord level;
  const lvl::ReadResult r = lvl::ReadLevelFile(LevelPath(), level);
  if (!r.ok()) {
    // Black with no arrow: the picture never shows a file other than the
    // one selected.
    PreviewLevel = {};
    ScreenPreview.surface.FillRect({kPreviewOrigin, kPreviewOrigin, 16 * lvl::kColumns, 8 * lvl::kRows}, px::kBlack);
    BallDirPreview.picture = nullptr;
    ui.Refresh();
    return r;
  }
  PreviewLevel = level;
  // The 80 half-size cells cover everything drawn before, the ball included.
  for (int column = 0; column < lvl::kColumns; ++column)
    for (int row = 0; row < lvl::kRows; ++row)
      ScreenPreview.surface.StretchBlit({kPreviewOrigin + 16 * column, kPreviewOrigin + 8 * row, 16, 8},
                                        BrickPicture(PreviewLevel.Cell(column, row)), {0, 0, kCellWidth, kCellHeight});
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
  // A focused text field has taken its typing keys already; of the rest,
  // Ctrl+V (paste) is still its own, and Enter confirms what was typed.
  if (auto* box = dynamic_cast<ui::TextBox*>(Focus())) {
    if (key == ui::Key::V && shift == ui::kCtrl) return;
    if (key == ui::Key::A && shift == ui::kCtrl) {
      TakeKey();
      box->SelectAll();
      ui.Refresh();
      return;
    }
    if (key == ui::Key::Enter) {
      TakeKey();
      doc_->Refresh();
      if (doc_->SaveTitles()) SetFocus(&EditScreen);
      Sync();
      ui.Refresh();
      return;
    }
  }
  // The window takes every other key: the list moves only by the mouse and
  // by Ctrl+Up/Down, so a nudge can never also move the selection and send
  // the next Save into another file.
  TakeKey();
  EndStroke();
  const bool arrow = key == ui::Key::Left || key == ui::Key::Right || key == ui::Key::Up || key == ui::Key::Down;
  if (ui.KeyRepeat() && !arrow) return;  // a command acts once per press
  const bool ctrlAlone = shift == ui::kCtrl;
  // With the edit area focused the bare arrows move the cell cursor, and
  // Shift+arrows nudge the ball; elsewhere the arrows nudge it.
  const bool cursor = Focus() == &EditScreen && shift == 0;
  const int i = doc_->Selected();
  // The palette's keys: 1 to 9, then A to F, as the codes count in hex.
  if (shift == 0 && key >= ui::Key::Num1 && key <= ui::Key::Num9) {
    Brick_Click(1 + int(key) - int(ui::Key::Num1));
    return;
  }
  if (shift == 0 && key >= ui::Key::A && key <= ui::Key::F) {
    Brick_Click(10 + int(key) - int(ui::Key::A));
    return;
  }
  switch (key) {
    case ui::Key::Escape: Command_Click(kExit); break;
    case ui::Key::Tab:
      if (shift == 0 || shift == ui::kShift) FocusNext(shift == ui::kShift);
      break;
    case ui::Key::Space:
      if (Focus() == &EditScreen && shift == 0) PaintCursorCell(std::uint8_t(SelectedBrick));
      break;
    case ui::Key::Left:
      if (cursor) MoveCursor(-1, 0);
      else NudgeLeft();
      break;
    case ui::Key::Right:
      if (cursor) MoveCursor(1, 0);
      else NudgeRight();
      break;
    case ui::Key::Up:
      if (cursor) MoveCursor(0, -1);
      else if (!ctrlAlone) NudgeUp();
      else if (i > 0) lstLevels.SetListIndex(i - 1);
      break;
    case ui::Key::Down:
      if (cursor) MoveCursor(0, 1);
      else if (!ctrlAlone) NudgeDown();
      else if (i >= 0 && i < doc_->Levels() - 1) lstLevels.SetListIndex(i + 1);
      break;
    case ui::Key::Z:
      if (ctrlAlone) Undo();
      else if (shift == (ui::kCtrl | ui::kShift)) Redo();
      break;
    case ui::Key::Y:
      if (ctrlAlone) Redo();
      break;
    case ui::Key::P:
      if (ctrlAlone) Command_Click(kPlay);
      break;
    case ui::Key::K:
      if (ctrlAlone) Command_Click(kCheck);
      break;
    // The rest of what the keyboard alone needs to make a level.
    case ui::Key::S:
      if (ctrlAlone) Command_Click(kSave);
      break;
    case ui::Key::L:
      if (ctrlAlone) Command_Click(kLoad);
      break;
    case ui::Key::U:
      if (ctrlAlone) BallDir_Click();
      break;
    case ui::Key::Home:
      if (ctrlAlone && !lstLevels.Items().empty()) lstLevels.SetListIndex(0);
      break;
    case ui::Key::End:
      if (ctrlAlone && !lstLevels.Items().empty()) lstLevels.SetListIndex(int(lstLevels.Items().size()) - 1);
      break;
    case ui::Key::N:
      if (ctrlAlone) Command_Click(kNewLevel);
      else if (shift == (ui::kCtrl | ui::kShift)) Command_Click(kNewSet);
      break;
    case ui::Key::O:
      if (ctrlAlone) Command_Click(kSets);
      break;
    case ui::Key::D:
      if (ctrlAlone) Command_Click(kDuplicate);
      break;
    case ui::Key::Delete:
      if (ctrlAlone) Command_Click(kDelete);
      else if (Focus() == &EditScreen && shift == 0) PaintCursorCell(lvl::kEmpty);
      break;
    case ui::Key::PageUp:
      if (ctrlAlone) Command_Click(kMoveUp);
      break;
    case ui::Key::PageDown:
      if (ctrlAlone) Command_Click(kMoveDown);
      break;
    case ui::Key::E:
      if (ctrlAlone) Command_Click(kExport);
      break;
    default: break;
  }
  // Whatever the key redrew (an undo, a Load), the cursor stays in sight.
  if (running_ && Focus() == &EditScreen) DrawCursor();
}

// ---- edit area and palette ----------------------------------------------------

const px::Surface& EditorForm::BrickPicture(int code) const {
  // Codes the palette does not have look like the brick that nothing removes.
  if (code < 0 || code > 15) code = lvl::kIndestructible;
  return *Brick[std::size_t(code)].picture;
}

void EditorForm::DrawCell(int column, int row) {
  const std::uint8_t code = doc_->Edit().cells[std::size_t(column + lvl::kColumns * row)];
  EditScreen.surface.Blit(kCellWidth * column, kCellHeight * row, BrickPicture(code), 0, 0, kCellWidth, kCellHeight);
  if (code > lvl::kGem) {
    // Crossed out: the game refuses the level while this cell holds its code.
    const int x = kCellWidth * column, y = kCellHeight * row;
    EditScreen.surface.Line(x + 1, y + 1, x + 30, y + 14, kPressedRed);
    EditScreen.surface.Line(x + 1, y + 14, x + 30, y + 1, kPressedRed);
  }
  // A shown trail stays whole when the hover frame leaves a cell.
  const px::Rect cell{kCellWidth * column, kCellHeight * row, kCellWidth, kCellHeight};
  for (std::size_t i = 0; i < trail_.size(); ++i)
    if (cell.Contains(trail_[i].first, trail_[i].second))
      EditScreen.surface.SetPixel(trail_[i].first, trail_[i].second, trailColours_[i]);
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
  EndStroke();
  if (a.x < 0 || a.x >= EditScreen.rect.w || a.y < 0 || a.y >= EditScreen.rect.h) return;
  if (a.button != ui::MouseButton::Left && a.button != ui::MouseButton::Right) return;
  stroke_ = Stroke{true, a.button, (a.shift & ui::kShift) != 0, CellAt(a.x, a.y), a.x, a.y, false, Current()};
  doc_->StrokeBegin();
  StrokeTo(a.x, a.y);
}

void EditorForm::EditScreen_MouseMove(const ui::MouseArgs& a) {
  if (stroke_.active && a.button == stroke_.button) StrokeTo(a.x, a.y);
  if (a.x < 0 || a.x >= EditScreen.rect.w || a.y < 0 || a.y >= EditScreen.rect.h) return;
  HoverCell = CellAt(a.x, a.y);
  DrawCursor();
}

void EditorForm::EditScreen_MouseUp(const ui::MouseArgs& a) {
  if (!stroke_.active || a.button != stroke_.button) return;
  StrokeTo(a.x, a.y);
  EndStroke();
}

void EditorForm::StrokeTo(double x, double y) {
  const std::uint8_t code = stroke_.button == ui::MouseButton::Left ? std::uint8_t(SelectedBrick) : std::uint8_t(lvl::kEmpty);
  EditState now = doc_->Edit();
  auto set = [&now](Cell c, std::uint8_t v) { now.cells[std::size_t(c.column + lvl::kColumns * c.row)] = v; };
  if (stroke_.rect) {
    // The rectangle follows the pointer: what it no longer covers comes back.
    now.cells = stroke_.before.cells;
    for (const Cell& c : CellsInRect(stroke_.first, CellAt(x, y))) set(c, code);
  } else {
    for (const Cell& c : CellsAlong(stroke_.lastX, stroke_.lastY, x, y)) set(c, code);
  }
  const EditState before = doc_->Edit();
  doc_->StrokeShow(now);
  ShowEditChanges(before);
  stroke_.lastX = x;
  stroke_.lastY = y;
  if (!stroke_.changed && doc_->Edit().cells != stroke_.before.cells) {
    stroke_.changed = true;
    LevelChanged();
  }
  ui.Refresh();
}

void EditorForm::EndStroke() {
  if (!stroke_.active) return;
  stroke_.active = false;
  doc_->StrokeEnd();
  UpdateCaption();
}

void EditorForm::DrawCursor() {
  if (HoverCell != FramedCell) {
    if (InGrid(FramedCell)) DrawCell(FramedCell.column, FramedCell.row);
    FramedCell = HoverCell;
  }
  if (!InGrid(FramedCell)) return;
  const int x = kCellWidth * FramedCell.column, y = kCellHeight * FramedCell.row;
  EditScreen.surface.RectOutline(x + 1, y + 1, x + 31, y + 15, EditScreen.foreColor, EditScreen.drawWidth);
  // A light ring just inside: the red alone vanishes on a red brick.
  EditScreen.surface.RectOutline(x + 2, y + 2, x + 29, y + 13, kCursorInner);
  ui.Refresh();
}

void EditorForm::MoveCursor(int columns, int rows) {
  HoverCell = {std::clamp(FramedCell.column + columns, 0, lvl::kColumns - 1),
               std::clamp(FramedCell.row + rows, 0, lvl::kRows - 1)};
  DrawCursor();
}

void EditorForm::PaintCursorCell(std::uint8_t code) {
  if (!InGrid(FramedCell)) return;
  EditState s = Current();
  s.cells[std::size_t(FramedCell.column + lvl::kColumns * FramedCell.row)] = code;
  EditTo(s);
  HoverCell = FramedCell;
  DrawCursor();
}

void EditorForm::FocusNext(bool back) {
  // The edit area and the palette, then the set's panel from the top; a
  // field of the shipped set, which cannot change, is passed over.
  const std::array<ui::Control*, 7> order{&EditScreen, &Palette,   &txtSetTitle,  &txtAuthor,
                                          &txtLicense, &lstLevels, &txtLevelTitle};
  const auto at = std::find(order.begin(), order.end(), Focus());
  std::size_t next = at == order.end() ? (back ? 0 : order.size() - 1) : std::size_t(at - order.begin());
  for (std::size_t k = 0; k < order.size(); ++k) {
    next = (next + (back ? order.size() - 1 : 1)) % order.size();
    if (order[next]->enabled && order[next]->visible) break;
  }
  // A field left keeps its text, no longer selected.
  if (auto* left = dynamic_cast<ui::TextBox*>(Focus())) left->SetText(left->text);
  SetFocus(order[next]);
  if (auto* box = dynamic_cast<ui::TextBox*>(order[next])) box->SelectAll();
  // The cursor shows where Space will paint as soon as the area has the keys.
  if (order[next] == &EditScreen) DrawCursor();
  ui.Refresh();
}

void EditorForm::DrawEditScreen() {
  for (int column = 0; column < lvl::kColumns; ++column)
    for (int row = 0; row < lvl::kRows; ++row) DrawCell(column, row);
  PlaceBall();
  ui.Refresh();
}

void EditorForm::ShowEditChanges(const EditState& before) {
  const EditState& now = Current();
  for (int column = 0; column < lvl::kColumns; ++column)
    for (int row = 0; row < lvl::kRows; ++row) {
      const std::size_t i = std::size_t(column + lvl::kColumns * row);
      if (before.cells[i] != now.cells[i]) DrawCell(column, row);
    }
  PlaceBall();
}

// ---- the ball ----------------------------------------------------------------

void EditorForm::PlaceBall() {
  const EditState& s = Current();
  Ball.rect.x = s.ballLeft;
  Ball.rect.y = s.ballTop;
  BallDir.picture = s.down ? &pictures_.ballDown : &pictures_.ballUp;
  ui.Refresh();
}

void EditorForm::EditScreen_DragDrop(ui::Control&, double x, double y) {
  const Cell c = CellAt(x, y);
  EditState s = Current();
  s.ballLeft = kCellWidth * c.column + 8;
  s.ballTop = kCellHeight * c.row;
  EditTo(s);
}

// Clamped rather than stepped past the edge, so that an odd start read from
// a file cannot take the ball out of the edit area.
void EditorForm::NudgeLeft() {
  EditState s = Current();
  if (s.ballLeft > 0) s.ballLeft = std::max(s.ballLeft - 2, 0);
  EditTo(s, true);
}
void EditorForm::NudgeRight() {
  EditState s = Current();
  if (s.ballLeft < kBallMaxLeft) s.ballLeft = std::min(s.ballLeft + 2, kBallMaxLeft);
  EditTo(s, true);
}
void EditorForm::NudgeUp() {
  EditState s = Current();
  if (s.ballTop > 0) s.ballTop = std::max(s.ballTop - 2, 0);
  EditTo(s, true);
}
void EditorForm::NudgeDown() {
  EditState s = Current();
  if (s.ballTop < kBallMaxTop) s.ballTop = std::min(s.ballTop + 2, kBallMaxTop);
  EditTo(s, true);
}

void EditorForm::BallDir_Click() {
  EditState s = Current();
  s.down = !s.down;
  EditTo(s);
  ui.Refresh();
}

bool EditorForm::CheckBallPosition() {
  const auto at = doc_->BallBlockedAt();
  if (!at) return true;
  ShowMessage(Fill(Tr("Incorrect ball position: brick at column %1, row %2"),
                   {std::to_string(at->first + 1), std::to_string(at->second + 1)}));
  return false;
}

// ---- undo and redo ------------------------------------------------------------

void EditorForm::EditTo(const EditState& after, bool joining) {
  EndStroke();
  const EditState before = Current();
  if (after == before) return;
  doc_->Change(after, joining);
  ShowEditChanges(before);
  LevelChanged();
}

void EditorForm::LevelChanged() {
  UpdateCaption();
  if (check_.Running()) {
    check_.Stop();
    ShowMessage(Tr("Check cancelled: the level changed"));
  } else if (verdictShown_) {
    // A verdict speaks of the level it was given, which is gone.
    ShowMessage(Tr("Check no longer holds: the level changed"));
  }
  HideTrail();
}

void EditorForm::Apply(const EditState&) {
  trail_.clear();
  trailColours_.clear();
  DrawEditScreen();
}

void EditorForm::Undo() {
  EndStroke();
  if (!doc_->Undo()) return;
  Apply(Current());
  LevelChanged();
}

void EditorForm::Redo() {
  EndStroke();
  if (!doc_->Redo()) return;
  Apply(Current());
  LevelChanged();
}

// ---- commands ----------------------------------------------------------------

void EditorForm::Command_Click(int index) {
  EndStroke();
  switch (index) {
    case kClear: ClearCommand(); break;
    case kLoad: LoadCommand(); break;
    case kSave: SaveCommand(); break;
    case kExit: ExitCommand(); break;
    case kPlay: PlayCommand(); break;
    case kCheck: CheckCommand(); break;
    case kSets: SetsCommand(); break;
    case kNewSet: NewSetCommand(); break;
    case kNewLevel: NewLevelCommand(); break;
    case kDuplicate: DuplicateCommand(); break;
    case kDelete: DeleteCommand(); break;
    case kExport: ExportCommand(); break;
    case kMoveUp: MoveCommand(-1); break;
    case kMoveDown: MoveCommand(1); break;
    default: break;
  }
  UpdateCaption();
  ui.Refresh();
}

void EditorForm::ClearCommand() {
  const EditState before = Current();
  doc_->Clear();
  // Clear draws the whole area, even where nothing changed: the black of
  // start-up becomes the empty level.
  DrawEditScreen();
  if (Current() != before) LevelChanged();
}

void EditorForm::LoadCommand() {
  const EditState before = Current();
  const bool loaded = doc_->Load();
  Sync();
  if (!loaded) return;
  trail_.clear();
  trailColours_.clear();
  DrawEditScreen();
  if (Current() != before) LevelChanged();
  ShowMessage("", doc_->EditName(), Tr(" loaded") + NoBrickNote(EditLevel()));
}

bool EditorForm::SaveCommand() {
  const EditState before = Current();
  const bool saved = doc_->Save();
  Sync();
  // A reload of the other program's version changes the area.
  if (Current() != before) {
    DrawEditScreen();
    LevelChanged();
  }
  if (!saved) return false;
  const std::string name = SelectedName();
  if (name.empty()) return true;
  const lvl::ReadResult r = LoadPreview();
  if (!r.ok()) ShowReadProblem(name, r);
  return true;
}

bool EditorForm::QueryExit() {
  EndStroke();
  const EditState before = Current();
  const bool go = doc_->QuerySave();
  Sync();
  if (Current() != before) DrawEditScreen();
  return go;
}

void EditorForm::ExitCommand() {
  if (!QueryExit()) return;
  running_ = false;
  check_.Stop();
  // The game started by Play goes with the editor.
  game_.Stop();
  gameActive_ = false;
  Hide();
}

// ---- Play ----------------------------------------------------------------------

void EditorForm::PlayCommand() {
  if (gameActive_) {
    ShowMessage(Tr("The game is already running"));
    return;
  }
  if (!CheckBallPosition()) return;
  std::string problem;
  if (!game_.Start(gamePath, LevelFromWindow(), problem, PlayOptions())) {
    ShowMessage(Fill(Tr("Play: %1"), {problem}));
    return;
  }
  gameActive_ = true;
  ShowMessage(Tr("The game is running"));
  PollTimer.SetEnabled(true);
}

std::vector<std::string> EditorForm::PlayOptions() {
  std::vector<std::string> options;
  ui::ScreenPlace place;
  if (ui.host.WindowPlace(place)) options = PlaceArguments(PlaceGame(place, 640, 480));
  // The number and title (as typed, saved or not) of the level in the edit
  // area, or of the selected one before any Load, for the game to show.
  int i = doc_->EditIndex();
  if (i < 0 && doc_->EditName().empty() && !doc_->EditUnbound()) i = doc_->Selected();
  if (const int n = i < 0 ? 0 : sets::LevelNumberOf(doc_->NameAt(i)); n > 0) {
    options.push_back("--level-number");
    options.push_back(std::to_string(n));
    const std::string& title = doc_->TitleAt(i);
    if (title.find_first_not_of(' ') != std::string::npos) {
      options.push_back("--title");
      options.push_back(title);
    }
  }
  return options;
}

void EditorForm::GameEnded() {
  gameActive_ = false;
  if (game_.ExitStatus() == 0) {
    ShowMessage(Tr("Back from the game"));
    return;
  }
  std::string line = game_.LastErrorLine();
  if (line.empty()) {
    ShowMessage(game_.ExitStatus() < 0 ? std::string(Tr("The game stopped"))
                                       : Fill(Tr("The game stopped with status %1"), {std::to_string(game_.ExitStatus())}));
    return;
  }
  // The temporary file's long path is the part that may be shortened.
  const std::size_t at = line.find(game_.LevelFile());
  if (at == std::string::npos) ShowMessage(Tr("Game: ") + line);
  else
    ShowMessage(Tr("Game: ") + line.substr(0, at), game_.LevelFile(),
                line.substr(at + game_.LevelFile().size()));
}

// ---- Check ---------------------------------------------------------------------

void EditorForm::CheckCommand() {
  if (TrailShown()) {
    HideTrail();
    return;
  }
  if (check_.Running()) {
    check_.Stop();
    ShowMessage(Tr("Check cancelled"));
    return;
  }
  if (!CheckBallPosition()) return;
  check_.Start(LevelFromWindow(), picturesFolder, checkSeconds);
  progress_.clear();
  ShowMessage(Tr("Checking..."));
  PollTimer.SetEnabled(true);
}

void EditorForm::PollTimer_Timer() {
  if (check_.Running()) {
    CheckVerdict v;
    if (check_.TakeVerdict(v)) {
      ShowVerdict(v);
    } else {
      const std::string text =
          Fill(text::TrN("Checking: %1 position, %2 s", "Checking: %1 positions, %2 s", (unsigned long)check_.States()),
               {std::to_string(check_.States()), text::Decimal(check_.Seconds(), 1)});
      if (text != progress_) {
        progress_ = text;
        ShowMessage(progress_);
      }
    }
  }
  if (gameActive_ && !game_.Running()) GameEnded();
  if (exportPending_) FinishExport();
  if (!check_.Running() && !gameActive_ && !exportPending_) PollTimer.SetEnabled(false);
}

void EditorForm::ShowVerdict(const CheckVerdict& v) {
  switch (v.kind) {
    case CheckVerdict::Kind::Damaged: ShowMessage(Fill(Tr("The game refuses it as damaged: %1"), {v.reason})); break;
    case CheckVerdict::Kind::Clearable:
      ShowMessage(Tr("Can be cleared: ") + ClearedText(v.ticks, v.pace));
      ShowTrail(v.trail);
      break;
    case CheckVerdict::Kind::NotClearable:
      ShowMessage(v.reason.empty() ? std::string(Tr("Cannot be cleared")) : Fill(Tr("Cannot be cleared: %1"), {v.reason}));
      break;
    case CheckVerdict::Kind::Undecided: {
      ShowMessage(Fill(Tr("Not decided in %1 s"), {text::Decimal(checkSeconds, -1)}));
      break;
    }
    case CheckVerdict::Kind::Cancelled: ShowMessage(Tr("Check cancelled")); return;
    case CheckVerdict::Kind::Failed: ShowMessage(Fill(Tr("Check could not run: %1"), {v.reason})); return;
  }
  verdictShown_ = true;
}

void EditorForm::ShowTrail(const std::vector<std::pair<int, int>>& centres) {
  trail_.clear();
  trailColours_.clear();
  if (centres.empty()) return;
  // Thin lines from each position to the next, kept as pixels so that a
  // cell redrawn under the hover frame gets its part back. The colour runs
  // from the start's to the end's, so the way reads in its direction.
  const std::size_t last = std::max<std::size_t>(centres.size() - 1, 1);
  auto plot = [this](int x, int y, px::Colour c) {
    if (x < 0 || y < 0 || x >= EditScreen.rect.w || y >= EditScreen.rect.h) return;
    if (!trail_.empty() && trail_.back() == std::make_pair(x, y)) return;
    trail_.emplace_back(x, y);
    trailColours_.push_back(c);
  };
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const auto [x1, y1] = centres[i];
    const auto [x0, y0] = i ? centres[i - 1] : centres[i];
    const px::Colour c = TrailColour(double(i) / double(last));
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int k = 1; k <= steps || (steps == 0 && k == 1); ++k) {
      const int n = std::max(steps, 1);
      plot(x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n, c);
    }
  }
  // The start: a ring round the ball standing there. The end: a cross.
  const auto [sx, sy] = centres.front();
  for (int d = -kTrailRing; d <= kTrailRing; ++d) {
    plot(sx + d, sy - kTrailRing, kTrailStart);
    plot(sx + d, sy + kTrailRing, kTrailStart);
    plot(sx - kTrailRing, sy + d, kTrailStart);
    plot(sx + kTrailRing, sy + d, kTrailStart);
  }
  const auto [ex, ey] = centres.back();
  for (int d = -kTrailCross; d <= kTrailCross; ++d) {
    plot(ex + d, ey + d, kTrailEnd);
    plot(ex + d, ey - d, kTrailEnd);
  }
  for (std::size_t i = 0; i < trail_.size(); ++i)
    EditScreen.surface.SetPixel(trail_[i].first, trail_[i].second, trailColours_[i]);
  ui.Refresh();
}

void EditorForm::HideTrail() {
  if (trail_.empty()) return;
  trail_.clear();
  trailColours_.clear();
  for (int column = 0; column < lvl::kColumns; ++column)
    for (int row = 0; row < lvl::kRows; ++row) DrawCell(column, row);
  ui.Refresh();
}

}  // namespace ed
