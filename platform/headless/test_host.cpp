/*
 * Plays the host's part on a virtual clock: scripted events wait in a multimap keyed by time.
 * WaitEvent returns the earliest one due by the deadline and jumps the clock to it, or jumps
 * straight to the deadline when none is due. keys_ follows presses, releases and focus loss as
 * they are taken, so TakeKeys agrees with the events the pump saw. Other Host calls record what
 * they are asked and answer from public fields that tests set, and BlockFont gives text metrics
 * that follow simply from the character count.
 */
#include "platform/headless/test_host.h"

#include <algorithm>

#include "platform/pixels/font.h"

namespace ui {

TestHost::TestHost() = default;

void TestHost::Post(Event ev, std::optional<std::uint32_t> at) {
  // A multimap keeps equal keys in insertion order, so events posted for one time, such as Click's
  // move, press and release, come out in posting order.
  queue_.emplace(at.value_or(now), std::move(ev));
}

void TestHost::PressKey(Key k, std::uint32_t at, int mods) {
  Event e;
  e.type = Event::Type::KeyDown;
  e.key = k;
  e.mods = mods;
  Post(e, at);
}

void TestHost::ReleaseKey(Key k, std::uint32_t at) {
  Event e;
  e.type = Event::Type::KeyUp;
  e.key = k;
  Post(e, at);
}

void TestHost::HoldKey(Key k, std::uint32_t from, std::uint32_t ms) {
  PressKey(k, from);
  ReleaseKey(k, from + ms);
}

void TestHost::HoldKeyRepeating(Key k, std::uint32_t from, std::uint32_t ms) {
  PressKey(k, from);
  // For example, from 0 with ms 800 gives repeats at 660, 700, 740 and 780 and a release at 800.
  for (std::uint32_t t = 660; t < ms; t += 40) RepeatKey(k, from + t);
  ReleaseKey(k, from + ms);
}

void TestHost::RepeatKey(Key k, std::uint32_t at, int mods) {
  Event e;
  e.type = Event::Type::KeyDown;
  e.key = k;
  e.mods = mods;
  e.repeat = true;
  Post(e, at);
}

void TestHost::LoseFocus(std::uint32_t at) {
  Event e;
  e.type = Event::Type::FocusLost;
  Post(e, at);
}

void TestHost::TypeText(const std::string& utf8, std::uint32_t at) {
  Event e;
  e.type = Event::Type::Text;
  e.text = utf8;
  Post(e, at);
}

void TestHost::TypeKeys(const std::string& utf8, std::uint32_t at) {
  for (char32_t c : px::DecodeUtf8(utf8)) {
    Key k = Key::None;
    int mods = 0;
    // Only letters, digits and space map to keys; "Hi!" gives Shift+H with its text, then i, then
    // "!" as text alone.
    if (c >= U'a' && c <= U'z') k = Key(int(Key::A) + int(c - U'a'));
    if (c >= U'A' && c <= U'Z') {
      k = Key(int(Key::A) + int(c - U'A'));
      mods = kShift;
    }
    if (c >= U'0' && c <= U'9') k = Key(int(Key::Num0) + int(c - U'0'));
    if (c == U' ') k = Key::Space;
    if (k != Key::None) PressKey(k, at, mods);
    TypeText(px::EncodeUtf8(std::u32string(1, c)), at);
    if (k != Key::None) ReleaseKey(k, at);
  }
}

void TestHost::Click(int x, int y, std::uint32_t at, MouseButton b) {
  Event e;
  e.x = x;
  e.y = y;
  e.button = b;
  e.type = Event::Type::MouseMove;
  Post(e, at);
  e.type = Event::Type::MouseDown;
  Post(e, at);
  e.type = Event::Type::MouseUp;
  Post(e, at);
}

void TestHost::Quit(std::uint32_t at) {
  Event e;
  e.type = Event::Type::Quit;
  Post(e, at);
}

void TestHost::SetHeld(Key k, bool held) {
  if (held == keys_.Held(k)) return;
  if (held) keys_.Press(k);
  else keys_.Release(k);
}

void TestHost::Advance(std::uint32_t to) {
  // The clock never goes back, so an event posted for a past time is taken at the current time.
  if (std::int32_t(to - now) > 0) now = to;
  // The budget counts from startedAt, not from the previous call.
  if (std::int32_t(now - startedAt) > std::int32_t(budgetMs)) throw VirtualTimeExceeded();
}

bool TestHost::WaitEvent(Event& ev, std::uint32_t until) {
  // Nothing due by until: the clock jumps there and the wait reports no event.
  if (queue_.empty() || std::int32_t(queue_.begin()->first - until) > 0) {
    Advance(until);
    return false;
  }
  auto it = queue_.begin();
  Advance(it->first);
  ev = std::move(it->second);
  queue_.erase(it);
  // Repeats leave keys_ unchanged, as they are not new presses.
  if (ev.type == Event::Type::KeyDown && !ev.repeat) keys_.Press(ev.key);
  if (ev.type == Event::Type::KeyUp) keys_.Release(ev.key);
  if (ev.type == Event::Type::FocusLost) keys_.LoseFocus();
  return true;
}

bool TestHost::Sleep(std::uint32_t until) {
  // Only a Quit due by until ends the sleep early; other events stay queued for whoever waits
  // next.
  for (const auto& [at, ev] : queue_)
    if (ev.type == Event::Type::Quit && std::int32_t(at - until) <= 0) {
      Advance(at);
      return false;
    }
  Advance(until);
  return true;
}

bool TestHost::OpenWindow(const WindowSpec& request) {
  if (request.fullScreen && !fullScreenWorks) return false;
  windows.push_back(request);
  title = request.title;
  return true;
}

bool TestHost::DesktopMode(DisplayMode& mode) {
  if (!desktopReadable) return false;
  mode = {1920, 1080, 32};
  return true;
}

void TestHost::Present(const px::Surface& frame, bool forced) {
  ++presents;
  lastFrame = frame;
  if (onPresent) onPresent(frame, forced);
}

int TestHost::MessageBox(const MessageBoxSpec& request) {
  messages.push_back(request);
  if (onMessageBox) onMessageBox(request);
  // Keys held before the box count as lost, as after FocusLost.
  keys_.LoseFocus();  // as a real box takes the keyboard
  // With no scripted answers left, every box returns its default button.
  if (messageAnswers.empty()) return request.defaultButton;
  const int a = messageAnswers.front();
  messageAnswers.pop_front();
  return a;
}

bool TestHost::OpenUrl(const std::string& url) {
  urlsOpened.push_back(url);
  return openUrlWorks;
}

std::shared_ptr<const px::Font> TestHost::OpenFont(const px::FontSpec& request) {
  return std::make_shared<BlockFont>(request);
}

void TestHost::PlayEffect(const std::string& path) { effects.push_back({now, path}); }

// ---- BlockFont --------------------------------------------------------------

BlockFont::BlockFont(const px::FontSpec& request)
    : advance_(std::max(1, request.PixelSize() * 6 / 10)), height_(std::max(1, request.PixelSize() + 3)) {}

// Width is advance times code points: a pixel size of 20 gives an advance of 12, so "abc" measures
// 36.
int BlockFont::TextWidth(std::string_view utf8) const { return advance_ * int(px::DecodeUtf8(utf8).size()); }

void BlockFont::Draw(px::Surface& target, int x, int y, std::string_view utf8, px::Colour colour) const {
  int cx = x;
  for (char32_t c : px::DecodeUtf8(utf8)) {
    // A space leaves its cell empty but still advances; other characters fill a block inset 1
    // pixel from the left and 3 from the top.
    if (c != U' ') target.FillRect({cx + 1, y + 3, std::max(1, advance_ - 2), std::max(1, height_ - 6)}, colour);
    cx += advance_;
  }
}

}  // namespace ui
