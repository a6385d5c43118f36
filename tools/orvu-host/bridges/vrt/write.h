// The VRT texts of a plan: GDAL's VRTRawRasterBand over the image records,
// no pixel copied. A mosaic has one small raw VRT per CCD file beside the
// main one, which places them side by side.
#ifndef ORVU_HOST_VRT_WRITE_H
#define ORVU_HOST_VRT_WRITE_H

#include <string>
#include <vector>

#include "bridges/rpc/model.h"
#include "bridges/vrt/layout.h"

struct VrtFile {
    std::string path;   // UTF-8
    std::string text;
};

// The main VRT at vrtPath (first) and, for a mosaic, its parts, named
// <stem>.ccdN.vrt beside it. Image files in the VRT's folder are named
// relative to it, others by their full path.
std::vector<VrtFile> VrtFiles(const VrtPlan& plan, const RpcModel& rpc, const std::string& vrtPath);

// XML text with & < > " ' escaped, and tab, line feed and carriage return
// as character references, which a parser hands back unchanged.
std::string XmlEscaped(const std::string& text);

// "" when the text is UTF-8 made only of characters XML 1.0 can hold;
// otherwise what is wrong and where (the line it is on).
std::string XmlTextProblem(const std::string& text);

#endif
