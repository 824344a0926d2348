#include "game/replay/verify.h"

#include "game/scores/hiscore_table.h"
#include "rules/flow.h"

namespace glinto {

namespace {

// The flow's questions answered from the recording.
class RecordedTable final : public rules::Table {
 public:
  RecordedTable(replay::Player& player, rules::Playfield& p, const ReplayWatch& watch)
      : player_(player), p_(p), watch_(watch) {
    const replay::Recording& rec = player.rec;
    const int first = FirstEntryOfSpeed(rec.speedDelay);
    for (int i = 0; i < 3; ++i) scores_[first + i] = rec.entriesBefore[std::size_t(i)];
  }

  void Show(const rules::Playfield& p, const rules::Events& ev) override {
    if (watch_.events) watch_.events(p, ev);
  }
  void Say(rules::Line) override {}
  void Delay(std::int32_t) override { player_.Delay(); }
  rules::TickInput WaitForGo(rules::WaitFor) override { return player_.WaitEnd(p_); }
  void BonusTimer(bool) override {}
  bool LoadLevel(std::int16_t level, lvl::LevelRecord& out) override { return player_.Load(p_, level, out); }
  std::int16_t LastLevel() const override { return player_.rec.lastLevel; }
  void GameEnding() override { player_.End(p_); }
  void GameEnded(bool practice) override {
    if (!practice) TakeEntry();
    p_.Score = 0;
  }
  void LoadFailed() override {
    player_.End(p_);
    if (p_.PracticeMode == 0 && p_.Score > 0) TakeEntry();
    p_.Score = 0;
    p_.PracticeMode = 0;
  }

  int entry = 0;

 private:
  // The place the game's score takes in the table it carries.
  void TakeEntry() {
    const std::int16_t n = InsertHiScore(scores_, player_.rec.speedDelay, p_.Level, p_.Score);
    if (n != 0) entry = player_.entry = n;
  }

  replay::Player& player_;
  rules::Playfield& p_;
  const ReplayWatch& watch_;
  HiScoreTable scores_;
};

}  // namespace

bool MatchesClaim(const ReplayResult& r, const replay::Recording& rec) {
  // A game closed in its middle ends where its inputs run out; any other
  // ends by the game's own flow.
  const bool endOk = rec.closed ? r.kind == ReplayResult::Kind::RanOut : r.kind == ReplayResult::Kind::Ended;
  // The entry it names is the one its game takes in the table it carries
  // (a game closed before its name was typed names none).
  const bool entryOk = r.entry == rec.entry || (rec.closed && rec.entry == 0);
  return endOk && entryOk && r.reached == rec.claim;
}

void SetUpAsRecorded(rules::Playfield& p, const replay::Recording& rec) {
  p.PracticeMode = rec.practice ? -1 : 0;
  p.Level = rec.level;
  p.Lives = rec.lives;
  p.ExtraLives = rec.extraLives;
  p.Score = rec.score;
  // The best of the speed's group, which the recording carries.
  p.HiScore = rec.entriesBefore[0].score;
}

ReplayResult PlayFrom(const replay::Player& player, const std::function<void()>& play) {
  ReplayResult r;
  try {
    play();
    r.kind = player.ended ? ReplayResult::Kind::Ended : ReplayResult::Kind::RanOut;
  } catch (const replay::EndOfRecording&) {
    r.kind = ReplayResult::Kind::RanOut;
  } catch (const replay::OutOfStep& e) {
    r.kind = ReplayResult::Kind::OutOfStep;
    r.why = e.why;
  }
  return r;
}

ReplayResult PlayRecordingHeadless(const replay::Recording& rec, const rules::CollisionMask& mask,
                                   const ReplayWatch& watch) {
  replay::Player player(rec);
  rules::Playfield p;
  SetUpAsRecorded(p, rec);
  if (!watch.startAsRecorded) rules::BeginGame(p);
  RecordedTable table(player, p, watch);
  rules::Flow flow(p, table, mask);
  ReplayResult r = PlayFrom(player, [&] {
    flow.StartLevel(p.Level);
    if (watch.started) watch.started(p);
    while (flow.Running()) {
      flow.Tick(player.Tick(p));
      if (watch.tickDone) watch.tickDone(p, flow.Running());
    }
  });
  r.reached = player.Reached(p);
  r.entry = table.entry;
  return r;
}

}  // namespace glinto
