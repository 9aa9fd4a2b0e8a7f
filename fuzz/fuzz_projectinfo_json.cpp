#include "project/ProjectInfo.h"

#include <cstdlib>

// Whatever decodes must survive being written and read back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<ProjectInfo> info
        = ProjectInfo::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (info && ProjectInfo::fromJson(info->toJson()) != info)
        std::abort();
    return 0;
}
