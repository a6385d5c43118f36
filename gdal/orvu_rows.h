// Image records read straight into the caller's rows: one positioned read
// of many records, each record's prefix, outer columns and suffix landing
// in a scratch block, its used pixels in their row. No file position is
// shared, so GDAL's threads read at once, and no byte is copied twice.
// POSIX only; elsewhere (and for files GDAL does not hold as a native
// descriptor) the dataset reads runs of records through VSI.
#ifndef ORVU_GDAL_ORVU_ROWS_H
#define ORVU_GDAL_ORVU_ROWS_H

#include <cstddef>
#include <cstdint>

#include <cpl_vsi.h>
#include <gdal.h>

// The descriptor of a local file GDAL opened, checked against the file's
// own size; -1 when there is none to read by (another file system, Windows).
int NativeDescriptor(VSILFILE* file, const char* path);

// rows records lineOffset bytes apart from offset (the first used byte of
// the first), used bytes of each to data, rows lineSpace apart. False when
// the file ends first or a read fails.
bool ReadRowsAt(int descriptor, int64_t offset, int64_t lineOffset, size_t used, int rows, GByte* data,
                GSpacing lineSpace);

#endif
