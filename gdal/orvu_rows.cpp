#include "orvu_rows.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>
#endif

#ifdef _WIN32

int NativeDescriptor(VSILFILE*, const char*) { return -1; }

bool ReadRowsAt(int, int64_t, int64_t, size_t, int, GByte*, GSpacing) { return false; }

#else

namespace {

// Two pieces a record (the gap before it, its pixels), within the 1024
// pieces every POSIX system takes in one call.
constexpr int kRecordsPerCall = 512;

// All of the pieces, however the kernel splits the read.
bool ReadAll(int descriptor, iovec* pieces, int count, int64_t offset) {
    while (count > 0) {
        const ssize_t got = preadv(descriptor, pieces, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        offset += got;
        auto left = static_cast<size_t>(got);
        while (count > 0 && left >= pieces->iov_len) {
            left -= pieces->iov_len;
            ++pieces;
            --count;
        }
        if (count > 0) {
            pieces->iov_base = static_cast<GByte*>(pieces->iov_base) + left;
            pieces->iov_len -= left;
        }
    }
    return true;
}

}  // namespace

int NativeDescriptor(VSILFILE* file, const char* path) {
    const auto native = reinterpret_cast<intptr_t>(VSIFGetNativeFileDescriptorL(file));
    if (native <= 0 || native > INT32_MAX) return -1;
    const int descriptor = static_cast<int>(native);
    struct stat own {};
    VSIStatBufL named {};
    if (fstat(descriptor, &own) != 0 || !S_ISREG(own.st_mode) || VSIStatL(path, &named) != 0 ||
        static_cast<vsi_l_offset>(own.st_size) != static_cast<vsi_l_offset>(named.st_size))
        return -1;
    return descriptor;
}

bool ReadRowsAt(int descriptor, int64_t offset, int64_t lineOffset, size_t used, int rows, GByte* data,
                GSpacing lineSpace) {
    const auto gap = static_cast<size_t>(lineOffset) - used;
    std::vector<GByte> scratch(std::max<size_t>(gap, 1));
    iovec pieces[2 * kRecordsPerCall];
    for (int done = 0; done < rows; done += kRecordsPerCall) {
        const int records = std::min(kRecordsPerCall, rows - done);
        int count = 0;
        for (int r = 0; r < records; ++r) {
            if (r > 0 && gap > 0) pieces[count++] = iovec{scratch.data(), gap};
            pieces[count++] = iovec{data + (done + r) * lineSpace, used};
        }
        if (!ReadAll(descriptor, pieces, count, offset + done * lineOffset)) return false;
    }
    return true;
}

#endif
