// The batch's pool: results in the order of the items for any number of
// workers and any mix of slow and fast items, and a worker's exception
// thrown on the caller in its item's place.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "batch/ordered_pipeline.h"

namespace {

// Every seventh item sleeps, so later items overtake it on other workers.
void Slow(int item) {
    if (item % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200 + item % 5 * 100));
}

TEST(OrderedPipeline, HandsOnResultsInTheOrderOfTheItems) {
    for (int jobs : {1, 2, 3, 8}) {
        std::vector<std::string> seen;
        OrderedPipeline<int, std::string> pipeline(
            jobs,
            [](const int& item, std::string& out) {
                Slow(item);
                out.assign(std::to_string(item * 3));
            },
            [&seen](const int& item, const std::string& out) {
                seen.push_back(std::to_string(item) + ":" + out);
            });
        for (int i = 0; i < 300; ++i) pipeline.Push(i);
        pipeline.Finish();
        ASSERT_EQ(seen.size(), 300u) << jobs << " workers";
        for (int i = 0; i < 300; ++i) {
            ASSERT_EQ(seen[i], std::to_string(i) + ":" + std::to_string(i * 3)) << jobs << " workers";
        }
    }
}

TEST(OrderedPipeline, AWorkersExceptionComesOutInItsItemsPlace) {
    for (int jobs : {1, 4}) {
        std::vector<int> seen;
        OrderedPipeline<int, int> pipeline(
            jobs,
            [](const int& item, int& out) {
                Slow(item);
                if (item == 40) throw std::runtime_error("item 40");
                out = item;
            },
            [&seen](const int&, const int& out) { seen.push_back(out); });
        std::string caught;
        try {
            for (int i = 0; i < 100; ++i) pipeline.Push(i);
            pipeline.Finish();
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        EXPECT_EQ(caught, "item 40") << jobs << " workers";
        ASSERT_EQ(seen.size(), 40u) << jobs << " workers";
        for (int i = 0; i < 40; ++i) EXPECT_EQ(seen[i], i);
    }
}

}  // namespace
