// The whole chain a host runs: the plug-in loaded by path, metadata and
// generic parameters extracted from a dataset on disk, the pushbroom model
// prepared from nothing but those parameters.
#ifndef ORVU_TESTS_GEOMETRY_PLUGIN_CHAIN_H
#define ORVU_TESTS_GEOMETRY_PLUGIN_CHAIN_H

#include <gtest/gtest.h>

#include <string>

#include "geometry/synth_dataset.h"
#include "orbit/pushbroom_model.h"

struct ChainResult {
    PushbroomModel model;
    int32_t modelStatus = -1;
    double leaderLonLat[5][2] = {};  // UL, UR, LR, LL, centre as the leader states
};

// False with a reason when the plug-in, the dataset or an export fails.
bool RunChain(const std::string& volumePath, ChainResult* result, std::string* error);

// Writes the dataset of the writer's arguments and runs the chain on it;
// fails with the reason when the writer, the chain or the model does.
::testing::AssertionResult WriteAndRunChain(const std::string& arguments, SynthDataset* dataset,
                                            ChainResult* result);

#endif
