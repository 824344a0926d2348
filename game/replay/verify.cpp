#include "game/replay/verify.h"

#include "game/scores/hiscore_table.h"
#include "game/replay/timeline.h"
#include "rules/game.h"

namespace glinto {

std::string ImpossibleStart(const replay::Recording& rec) {
  if (rec.score != 0) return "a game that begins with " + std::to_string(rec.score) + " points";
  if (!rec.practice) {
    if (rec.level != 1) return "a game that begins at level " + std::to_string(rec.level);
    if (rec.lives != 5 || rec.extraLives != 0) return "a game that begins with other lives than 5";
    return {};
  }
  if (rec.extraLives < 0)
    return "a practice game with " + std::to_string(rec.extraLives) + " extra lives";
  if (rec.lives < 0 || rec.lives > 5 + rec.extraLives)
    return "a practice game with " + std::to_string(rec.lives) + " lives";
  return {};
}

bool MatchesClaim(const ReplayResult& r, const replay::Recording& rec) {
  // A game closed in its middle ends where its inputs run out; any other
  // ends by the game's own flow.
  const bool endOk = rec.closed ? r.kind == ReplayResult::Kind::RanOut : r.kind == ReplayResult::Kind::Ended;
  // The entry it names is the one its game takes in the table it carries
  // (a game closed before its name was typed names none).
  const bool entryOk = r.entry == rec.entry || (rec.closed && rec.entry == 0);
  return endOk && entryOk && r.reached == rec.claim;
}

namespace {

// Plays moves from the player on `g` until the game ends or the recording
// does; `done` hears every step's result.
template <typename Done>
ReplayResult Drive(replay::Player& player, rules::Game& g, const rules::CollisionMask& mask, Done done) {
  ReplayResult r;
  replay::Move::Kind last = replay::Move::Kind::Step;
  rules::StepResult res;
  while (replay::PlayMove(player, g, mask, last, &res)) done(res);
  if (last == replay::Move::Kind::OutOfStep) {
    r.kind = ReplayResult::Kind::OutOfStep;
    r.why = player.why;
  } else {
    r.kind = player.ended && !rules::Running(g) ? ReplayResult::Kind::Ended : ReplayResult::Kind::RanOut;
  }
  return r;
}

}  // namespace

ReplayResult PlayRecordingHeadless(const replay::Recording& rec, const rules::CollisionMask& mask,
                                   const ReplayWatch& watch) {
  replay::Player player(rec);
  rules::Game g = replay::GameAsRecorded(rec);
  rules::Playfield& p = g.p;
  if (watch.startAsRecorded) {
    p.Resume = 0;
    g.phase = rules::Phase::NeedLevel;
  } else {
    rules::BeginGame(g);
  }
  // The table the recording carries, for the place its score takes.
  HiScoreTable scores;
  const int first = FirstEntryOfSpeed(rec.speedDelay);
  for (int i = 0; i < 3; ++i) scores[first + i] = rec.entriesBefore[std::size_t(i)];
  int entry = 0;
  const auto takeEntry = [&] {
    const std::int16_t n = InsertHiScore(scores, rec.speedDelay, p.Level, p.Score);
    if (n != 0) entry = player.entry = n;
  };
  bool started = false, inTick = false;
  ReplayResult r = Drive(player, g, mask, [&](const rules::StepResult& res) {
    if (watch.events && !res.ev.empty()) watch.events(p, res.ev);
    if (res.ending == rules::Ending::Ended) {
      if (!res.practiceEnded) takeEntry();
      p.Score = 0;
    } else if (res.ending == rules::Ending::LoadFailed) {
      if (p.PracticeMode == 0 && p.Score > 0) takeEntry();
      p.Score = 0;
      p.PracticeMode = 0;
    }
    const bool settled = g.phase == rules::Phase::Playing || g.phase == rules::Phase::Over;
    // The first level has started once its wait is over (or the game is).
    if (!started && settled) {
      started = true;
      if (watch.started) watch.started(p);
      return;
    }
    // A tick is done once all it led to (a pause, a lost life, a level's
    // end) is over and play goes on, or the game has ended.
    if (res.ticked) inTick = true;
    if (inTick && settled) {
      inTick = false;
      if (watch.tickDone) watch.tickDone(p, rules::Running(g));
    }
  });
  r.reached = player.Reached(p);
  r.entry = entry;
  return r;
}

}  // namespace glinto
