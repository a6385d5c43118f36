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

    /* Mode "rb" only. Finds the dataset's files and reads the volume file;
     * 0 when the volume file read cleanly, else -1. */
    int32_t Open(const char16_t* mode);
    /* Reads the leader, the image files' descriptors and first records and
     * the supplementary file, once; 0 when nothing was found wrong. */
    int32_t Read();
    /* The lowest CCD or band number of the volume's image file pointers
     * (else of the image file names); -1 when unknown. Needs only Open. */
    int32_t MinCcdNumber();
    /* File pointer records of class "IMGY"; 0 when the volume is unread
     * or malformed. Opens lazily when Open was not called. */
    int32_t ImageFileCount();
    void GetSceneData(SceneRecord* scene);
    void GetEphemerisData(EphemerisRecord* ephemeris);
    void GetAttitudeData(AttitudeRecord* attitude);
    void GetSensorData(SensorRecord* sensor);
    int32_t Close();

    /* The first thing found wrong (file, record, offset, what), or null. */
    const char16_t* Problem() const;
    /* Everything found wrong, one reason a line in the order found (the
     * first line is Problem()), or null. */
    const char16_t* Problems() const;

    CeosReader(const CeosReader&) = delete;
    CeosReader& operator=(const CeosReader&) = delete;

private:
    CeosReader() = default;
    ~CeosReader();
    CeosReaderState* state_ = nullptr;
};

#endif
