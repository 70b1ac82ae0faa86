#include "engine/storage/JsonText.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace lx {

namespace {

// Hands every event on to the document and stops the reader at the first level too deep.
class DepthCappedHandler {
  public:
    explicit DepthCappedHandler(rapidjson::Document& doc) : doc_(doc) {}
    bool tooDeep() const { return tooDeep_; }

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned i) { return doc_.Uint(i); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t i) { return doc_.Uint64(i); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc_.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
    bool StartObject() { return enter() && doc_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) { return leave() && doc_.EndObject(members); }
    bool StartArray() { return enter() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return leave() && doc_.EndArray(elements); }

  private:
    bool enter() {
        tooDeep_ = ++depth_ > kJsonMaxDepth;
        return !tooDeep_;
    }
    bool leave() {
        --depth_;
        return true;
    }
    rapidjson::Document& doc_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

struct Attempt {
    rapidjson::ParseResult result;
    bool tooDeep = false;
};

Attempt parseOnce(const std::string& text, rapidjson::Document& doc) {
    Attempt attempt;
    auto generate = [&](rapidjson::Document& target) {
        DepthCappedHandler handler(target);
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(memory);
        rapidjson::Reader reader;
        attempt.result = reader.Parse<rapidjson::kParseIterativeFlag>(in, handler);
        attempt.tooDeep = handler.tooDeep();
        return !attempt.result.IsError();
    };
    doc.SetNull();
    doc.Populate(generate);
    return attempt;
}

// Overwrites the number starting at `offset` with null (padded with spaces), so the next parse reads
// on past it. False when there is no number there.
bool nullNumberAt(std::string& text, size_t offset) {
    size_t end = text.find_first_not_of("+-.0123456789eE", offset);
    if (end == std::string::npos) end = text.size();
    if (end - offset < 4) return false; // every number too large for a double is longer than "null"
    text.replace(offset, end - offset, "null" + std::string(end - offset - 4, ' '));
    return true;
}

// Each repaired number costs one more parse of the whole text, so only a few are repaired.
constexpr int kMaxNulledNumbers = 16;

} // namespace

bool parseJson(const std::string& text, rapidjson::Document& doc, std::string* error, JsonNumbers numbers) {
    Attempt attempt = parseOnce(text, doc);
    if (numbers == JsonNumbers::NullTooLarge) {
        std::string repaired;
        for (int n = 0; n < kMaxNulledNumbers && attempt.result.Code() == rapidjson::kParseErrorNumberTooBig;
             ++n) {
            if (repaired.empty()) repaired = text;
            if (!nullNumberAt(repaired, attempt.result.Offset())) break;
            attempt = parseOnce(repaired, doc);
        }
    }
    if (!attempt.result.IsError()) return true;
    if (error) {
        std::string why = attempt.tooDeep ? "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels"
                                          : rapidjson::GetParseError_En(attempt.result.Code());
        *error = why + " at offset " + std::to_string(attempt.result.Offset());
    }
    return false;
}

} // namespace lx
