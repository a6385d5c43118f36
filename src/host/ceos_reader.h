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

/* Where one image file keeps its pixels, as the reader found it: image
 * record n (from 0) starts at descriptorLength + n * recordLength, and its
 * pixels follow prefixBytes into it. path stays valid until the reader is
 * deleted. */
typedef struct CeosImageLayout {
    const char16_t* path;
    int32_t ccd;            /* CCD or band number of the first record */
    int32_t bitsPerPixel;
    int64_t lines, pixels;
    int64_t descriptorLength, recordLength;
    int64_t prefixBytes, suffixBytes;
    double firstLineSecondsOfDay;  /* UTC time of day of the first record's line */
} CeosImageLayout;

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
    /* Image files found beside the volume, read or not (after Read). */
    int32_t ImageCount() const;
    /* The layout of image file `index` (0..ImageCount()-1, in name order);
     * 0 when that file was read cleanly, else -1 and *layout untouched. */
    int32_t GetImageLayout(int32_t index, CeosImageLayout* layout) const;
    /* The leader's own geolocation (after Read): geodetic latitude and
     * longitude in degrees that its image-to-ground polynomial gives for
     * a scene column and line (0-based, fractions allowed); 0 on success,
     * -1 when the leader has no usable polynomial there. */
    int32_t LeaderGroundPoint(double sceneColumn, double line, double* latitude,
                              double* longitude) const;
    int32_t Close();

    /* Where a supplementary part came from, after Read: 0 the coordinate
     * conversion matrices, 1 the attitude, 2 the sensor record.
     * "<file> record <n>" when read from our SUP, "derived: <method>" when
     * derived from the leader; null when the part is absent or unknown. */
    const char16_t* PartSource(int32_t part) const;
    /* The part sources of the last Read() on this thread, when that read
     * was of volumePath (the text given to Create): sources[0..2] as
     * PartSource gave them, and 0; else -1 and sources untouched. The texts
     * stay valid until the next Read() on this thread. A caller names where
     * the parts of a dataset just extracted came from without reading it
     * again. */
    static int32_t LastReadPartSources(const char16_t* volumePath, const char16_t* sources[3]);

    /* The first thing found wrong (file, record, offset, what), or null. */
    const char16_t* Problem() const;
    /* Everything found wrong, one reason a line in the order found (the
     * first line is Problem()), or null. */
    const char16_t* Problems() const;
    /* Those of Problems() that refuse the dataset: a value the model would
     * use and no product holds, a set whose image files are not one per CCD
     * or band, an image file shorter than its descriptor says. One a line,
     * or null. A problem not among them is listed and its value kept (or
     * its member left unset). */
    const char16_t* Refusals() const;
    /* Those of Refusals() that refuse the model too (all but an image file
     * cut short: the model reads no pixels). */
    const char16_t* ModelRefusals() const;
    /* Problems(), Refusals() and ModelRefusals() of the last Read() on this
     * thread, when that read was of volumePath (as LastReadPartSources);
     * each null when there were none. 0, or -1 and all untouched. */
    static int32_t LastReadProblems(const char16_t* volumePath, const char16_t** problems,
                                    const char16_t** refusals, const char16_t** modelRefusals);

    CeosReader(const CeosReader&) = delete;
    CeosReader& operator=(const CeosReader&) = delete;

private:
    CeosReader() = default;
    ~CeosReader();
    CeosReaderState* state_ = nullptr;
};

#endif
