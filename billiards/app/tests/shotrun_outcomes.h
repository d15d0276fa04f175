#pragma once
// Where tools/shotrun says the balls of each shot end, for the tests of
// the real program (each of its shot reports must be shotrun's, bit for bit).
#include "billiards/physics/game_type.h"
#include "billiards/physics/shot_text.h"
#include "peers/billiards/demo_world.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace billiards {

// The outcome of each shot, as shotrun gives it over a file of them.
inline std::vector<ShotCase> shotrunOutcomes(const std::vector<ShotCase>& shots)
{
    namespace fs = std::filesystem;
    const std::string shotrun = std::string(SUITE_BUILD_DIR) + "/tools/shotrun";
    const fs::path file = fs::temp_directory_path() / ("road-shots-" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(file);
        for (const ShotCase& s : shots)
            out << formatShotCase(s);
    }
    std::string text;
    if (FILE* p = ::popen((shotrun + " " + file.string()).c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            text.append(buf, n);
        ::pclose(p);
    }
    fs::remove(file);
    std::vector<ShotCase> outcomes;
    std::string error;
    EXPECT_TRUE(parseShotText(text, outcomes, error)) << error;
    return outcomes;
}

// Each three-ball shot that the client of `user` finished (its report at the
// demo server) ends where shotrun says, bit for bit; `shooter`, when not
// empty, keeps only that player's shots.
inline void expectShotReportsAsShotrun(const peer::DemoWorld& world, const std::string& user, size_t atLeast,
                                       const std::string& shooter = {})
{
    std::vector<ShotCase> shots;
    std::vector<ShotEndReport> reports;
    for (const peer::DemoWorld::ShotLog& log : world.shotLog())
        for (const auto& [who, report] : log.ends)
            if (who == user && (shooter.empty() || log.shooter == shooter)) {
                shots.push_back(ShotCase{"", log.setup, std::nullopt});
                reports.push_back(report);
            }
    ASSERT_GE(shots.size(), atLeast);
    std::vector<ShotCase> outcomes = shotrunOutcomes(shots);
    ASSERT_EQ(outcomes.size(), shots.size());
    for (size_t k = 0; k < shots.size(); ++k) {
        ASSERT_TRUE(outcomes[k].expected) << k;
        const ShotExpectation& e = *outcomes[k].expected;
        EXPECT_EQ(reports[k].result, e.result) << "shot " << k;
        for (int i = 0; i < ballCountFor(GameThreeBall); ++i) {
            EXPECT_EQ(reports[k].state[i], e.balls[i].inPlay) << "shot " << k << " ball " << i;
            EXPECT_EQ(reports[k].x[i], static_cast<float>(e.balls[i].x)) << "shot " << k << " ball " << i;
            EXPECT_EQ(reports[k].y[i], static_cast<float>(e.balls[i].y)) << "shot " << k << " ball " << i;
        }
    }
}

} // namespace billiards
