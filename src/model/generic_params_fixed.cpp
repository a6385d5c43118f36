// The members of a new generic parameter record that do not depend on the
// orbit: date, image geometry, corners, interior orientation, sensor matrix
// and the fixed model settings.
#include "host/host_core.h"
#include "model/generic_params_assembly.h"
#include "model/time_scales.h"

namespace {

// Transpose with the first two columns exchanged, every element negated.
const int kSensorMatrixSource[9] = {3, 0, 6, 4, 1, 7, 5, 2, 8};

void FillDate(GenericPushbroomParams& params, const UtcDateTime& start) {
    HostError* local = nullptr;
    params.dateText = WideFormat(u"%d:%d:%d", &local, start.year, start.month, start.day);
    ErrorDispose(&local);
    params.dateTextSize = params.dateText != nullptr ? WideLength(params.dateText) + 1 : 0;
    params.startSecondsOfDay = SecondsOfDay(start);
}

void FillGeometry(GenericPushbroomParams& params, const SceneRecord& scene) {
    for (size_t k = 0; k < 4; ++k) {
        params.cornerLonLat[2 * k] = scene.corners[k].lon;
        params.cornerLonLat[2 * k + 1] = scene.corners[k].lat;
    }
    params.numColumns = scene.numColumns;
    params.numRows = scene.numRows;
    params.scanLineInterval = scene.scanLineInterval;
}

void FillSensor(GenericPushbroomParams& params, const SceneRecord& scene,
                const SensorRecord& sensor) {
    params.sensorScalar = sensor.sensorScalar;
    params.pixelSize = sensor.pixelSize;
    const double p = sensor.pixelSize;
    params.interiorOrientation[0] = p;
    params.interiorOrientation[1] = 0.0;
    params.interiorOrientation[2] = -(scene.columnOffset * p);
    params.interiorOrientation[3] = 0.0;
    params.interiorOrientation[4] = -p;
    params.interiorOrientation[5] = scene.rowOffset * p;
}

void ReleaseAux(GenericPushbroomParams& params) {
    if (params.auxCount <= 0) return;
    HostFree(params.auxArray);
    params.auxArray = nullptr;
    params.auxCount = 0;
}

void FillSensorMatrix(GenericPushbroomParams& params, const SensorRecord& sensor) {
    // Without a matrix the record keeps the zeros it was created with.
    if (sensor.matrix == nullptr) return;
    for (int k = 0; k < 9; ++k) params.sensorMatrix[k] = -sensor.matrix[kSensorMatrixSource[k]];
}

void FillSettings(GenericPushbroomParams& params) {
    const int32_t ints[6] = {2, 2, 1, 1, 1, 1};
    const double reals[6] = {5000.0, 5000.0, 5000.0, 1.0, 1.0, 1.0};
    for (int k = 0; k < 6; ++k) {
        params.modelIntSettings[k] = ints[k];
        params.modelRealSettings[k] = reals[k];
    }
}

}  // namespace

void FillNewGenericParams(GenericPushbroomParams& params, const SceneRecord& scene,
                          const SensorRecord& sensor) {
    const UtcDateTime zero = {};
    FillDate(params, scene.sweepStartUtc != nullptr ? *scene.sweepStartUtc : zero);
    FillGeometry(params, scene);
    FillSensor(params, scene, sensor);
    ReleaseAux(params);
    FillSensorMatrix(params, sensor);
    FillSettings(params);
}
