/* CeosReader: the platform's reader of ALOS CEOS Level 1B1 datasets, made
 * for one volume file and deleted after use. The only platform object used
 * through methods. It never throws; malformed input leaves counts at 0 and a
 * reason that Problem() reports. */
#ifndef ORVU_CEOS_READER_H
#define ORVU_CEOS_READER_H

#include <stdint.h>

#include "host/platform_api.h"
#include "orvu/records.h"

struct CeosReaderState;

class ORVU_PLATFORM_API CeosReader {
public:
    /* Null when memory is exhausted. Nothing is read yet. */
    static CeosReader* Create(const char16_t* volumePath);
    /* Releases everything, whether or not Close was called; null ignored. */
    static void Delete(CeosReader* reader);

    int32_t Open(const char16_t* mode);
    int32_t Read();
    int32_t MinCcdNumber();
    int32_t ImageFileCount();
    void GetSceneData(SceneRecord* scene);
    void GetEphemerisData(EphemerisRecord* ephemeris);
    void GetAttitudeData(AttitudeRecord* attitude);
    void GetSensorData(SensorRecord* sensor);
    int32_t Close();

    /* The first thing found wrong (file, record, offset, what), or null. */
    const char16_t* Problem() const;

    CeosReader(const CeosReader&) = delete;
    CeosReader& operator=(const CeosReader&) = delete;

private:
    CeosReader() = default;
    ~CeosReader();
    CeosReaderState* state_ = nullptr;
};

#endif
