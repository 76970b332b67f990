#pragma once
// An open help file: its index, read when the file is opened, and its topics,
// read one at a time when asked for. It only reads, and no bytes can make it
// read outside the file or allocate without bound: a record that does not
// fit the format reads as the "does not exist" topic.

#include <cstdint>
#include <memory>
#include <vector>

#include "help/help_stream.hpp"
#include "help/help_topic_text.hpp"

namespace kestrel {

class THelpContextIndex {
public:
    uint16_t ValidCount = 0;
    uint16_t StoredCount = 0;
    std::vector<uint16_t> Contexts;
    std::vector<int32_t> Positions;
};

class THelpFileReader {
public:
    explicit THelpFileReader(std::unique_ptr<THelpStream> stream);
    virtual ~THelpFileReader() = default;

    // The stream's status after opening; the caller checks it.
    int Status() const;
    // Never empty: a context without a topic gives the "does not exist" one.
    std::unique_ptr<THelpTopicText> TopicForContext(uint16_t context);

    const THelpContextIndex& Index() const { return index_; }

private:
    std::unique_ptr<THelpStream> stream_;
    THelpContextIndex index_;
    int32_t indexPosition_ = 0;
    bool indexCreatedEmpty_ = false;
};

// Registers the topic and index record types; called once at start-up
// before any help file is opened. Records of other types do not load.
void RegisterHelpRecords();

} // namespace kestrel
