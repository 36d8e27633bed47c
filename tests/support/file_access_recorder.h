#pragma once

#include <string>
#include <vector>

namespace veilcast::testing
{
// Records every path this process opens, creates or removes through the C library while an
// instance is alive. Used to prove that code touches no file.
class FileAccessRecorder
{
public:
    FileAccessRecorder();
    ~FileAccessRecorder();

    FileAccessRecorder (const FileAccessRecorder&) = delete;
    FileAccessRecorder& operator= (const FileAccessRecorder&) = delete;

    std::vector<std::string> paths() const;
};
} // namespace veilcast::testing
