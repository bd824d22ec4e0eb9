/*
 * Solves one level of a level document and keeps the answer in a form that can be printed or
 * handed to the editor. make() does the work and fills the fields: the proof of the stored board
 * comes first, the check over deals builds on it, and the measured difficulty then sets the
 * suggested clock. line() and verdict() only read those fields, so they need a report that make()
 * has filled. installInEditor() wires the same path into the editor's checker.
 */
#include "LevelReport.h"

#include "LevelCampaign.h"
#include "LevelGenerator.h"

#include "board/BoardShift.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace leveltools {

LevelReport LevelReport::make(const Json::Value& doc, int number, const LevelSolver::Options& options,
                              int deals, int lines) {
    LevelReport r;
    r.level = LevelFile::readLevel(doc, number);
    std::set<int> kinds;
    for (const BoardTile& t : r.level.tiles) {
        if (t.type == 1) ++r.blocks;
        if (t.type == 10) kinds.insert(t.id);
        if (t.hasCover) ++r.covers[t.coverType];
    }
    r.kinds = kinds.size();
    // The caller's options are copied so that the slide direction comes from the level itself.
    // Witness lines are only ever raised: 10 becomes 64, while 200 stays 200.
    LevelSolver::Options shifting = options;
    shifting.shift = r.level.shift;
    shifting.witnessLines = std::max(shifting.witnessLines, kWitnessLines);
    r.proof = LevelSolver(r.level.tiles, shifting).solve();
    // Read after solve(), because the cancel may arrive while it runs; the check is then asked for
    // no deals and no lines.
    const bool cancelled = options.cancel && options.cancel->load();
    r.check = LevelProof::check(r.proof, r.level.tiles, r.level.placement == 2, cancelled ? 0 : deals,
                                cancelled ? 0 : lines, r.level.shift);
    // Unless the level is dealt, the proof of the stored board alone decides.
    if (r.level.placement != 2) r.check.clearable = r.proof.verdict == LevelSolver::Verdict::Clearable;
    r.suggested = r.level;
    // Needs the difficulty from the check above, and changes the copy so that line() can print
    // both clocks.
    LevelGenerator::setClock(r.suggested, r.check.difficulty, LevelCampaign::pace(number));
    return r;
}

std::string LevelReport::line() const {
    auto cover = [this](int type) {
        auto it = covers.find(type);
        return it == covers.end() ? 0 : it->second;
    };
    // "stuck" covers a dealt level whose stored board clears but whose check does not.
    const char* verdict = check.clearable ? "clearable"
                          : proof.verdict == LevelSolver::Verdict::Clearable
                              ? "stuck"
                              : LevelSolver::verdictName(proof.verdict);
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "level %d: %s without a reshuffle; %zu tiles, %zu kinds, %d blocks, covers shell %d ice %d "
                  "bonus %d mystery %d; time %d stars %d/%d/%d (suggested %d, %d/%d/%d)",
                  level.number, verdict, level.tiles.size(), kinds, blocks, cover(100), cover(101),
                  cover(102), cover(103), level.time, level.starTime1, level.starTime2, level.starTime3,
                  suggested.time, suggested.starTime1, suggested.starTime2, suggested.starTime3);
    // snprintf cuts its text at 511 characters, so the parts of open length are added to a string
    // instead.
    std::string out = buf;
    if (level.shift != 0) out += std::string("; tiles slide ") + BoardShift::name(level.shift);
    if (level.placement == 2)
        out += "; dealt at random: " + LevelProof::verdictText(check);
    else if (!check.clearable && !check.reason.empty())
        out += ": " + check.reason;
    if (check.difficulty.lines > 0) out += "; " + LevelProof::difficultyText(check.difficulty);
    return out;
}

LevelVerdict LevelReport::verdict() const {
    LevelVerdict v;
    // The same precedence as in line(), so text and kind agree: a passed check outranks even an
    // Unknown proof.
    switch (check.clearable                                    ? LevelSolver::Verdict::Clearable
            : proof.verdict == LevelSolver::Verdict::Clearable ? LevelSolver::Verdict::Stuck
                                                               : proof.verdict) {
    case LevelSolver::Verdict::Clearable:
        v.kind = LevelVerdict::Kind::Clearable;
        break;
    case LevelSolver::Verdict::Stuck:
        v.kind = LevelVerdict::Kind::Stuck;
        break;
    case LevelSolver::Verdict::Unknown:
        v.kind = LevelVerdict::Kind::Unknown;
        break;
    case LevelSolver::Verdict::Invalid:
        v.kind = LevelVerdict::Kind::Invalid;
        break;
    }
    v.reason = check.reason;
    v.time = suggested.time;
    v.starTime1 = suggested.starTime1;
    v.starTime2 = suggested.starTime2;
    v.starTime3 = suggested.starTime3;
    v.lines = check.difficulty.lines;
    v.difficulty = check.difficulty.score;
    v.deadShare = check.difficulty.deadShare;
    v.fastSeconds = check.difficulty.fastSeconds;
    v.typicalSeconds = check.difficulty.typicalSeconds;
    v.slowSeconds = check.difficulty.slowSeconds;
    v.report = line();
    return v;
}

void LevelReport::installInEditor() {
    LevelCheck::setChecker([](const Json::Value& doc, int number, const std::atomic<bool>& cancel) {
        LevelSolver::Options options;
        // Points at the caller's flag, which is enough because the solving ends before this lambda
        // returns.
        options.cancel = &cancel;
        return make(doc, number, options).verdict();
    });
}

} // namespace leveltools
