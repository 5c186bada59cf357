// The journal's layout: a 16-byte header ("LWPJ", a version, the generation),
// then per batch its payload's length and FNV-1a checksum and the payload:
// the clock, the post count and each post's fields, little-endian.
#include "server/score/post_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace lw::score {
namespace {

constexpr char kMagic[4] = {'L', 'W', 'P', 'J'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kRecordHead = 12;  // length and checksum
// Far above any batch the service makes; a larger length is corruption.
constexpr std::uint32_t kMaxPayload = 64u << 20;

std::runtime_error Failure(const char* what, const std::filesystem::path& file) {
    return std::runtime_error(std::string(what) + " " + file.string() + ": " + std::strerror(errno));
}

std::uint64_t Checksum(const char* data, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    return hash;
}

void PutInt(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void PutText(std::string& out, const std::string& text) {
    PutInt(out, text.size(), 4);
    out += text;
}

// Reads fields from a payload; any read past its end marks it bad.
class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return at_ == data_.size(); }

    std::uint64_t Int(int bytes) {
        if (data_.size() - at_ < static_cast<std::size_t>(bytes)) return Bad();
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(data_[at_++])} << (8 * i);
        return value;
    }
    std::string Text() {
        const std::uint64_t size = Int(4);
        if (!ok_ || data_.size() - at_ < size) return Bad(), std::string();
        std::string text(data_.substr(at_, size));
        at_ += size;
        return text;
    }

private:
    std::uint64_t Bad() {
        ok_ = false;
        at_ = data_.size();
        return 0;
    }

    std::string_view data_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

std::string Encode(std::int64_t now, const std::vector<ScorePost>& posts) {
    std::string payload;
    PutInt(payload, static_cast<std::uint64_t>(now), 8);
    PutInt(payload, posts.size(), 4);
    for (const ScorePost& post : posts) {
        for (const std::string* text :
             {&post.idUser, &post.name, &post.avatar, &post.country, &post.secretHash, &post.postKey}) {
            PutText(payload, *text);
        }
        for (std::uint32_t value : {post.score, post.win, post.lose, post.fail}) PutInt(payload, value, 4);
    }
    return payload;
}

bool Decode(std::string_view payload, JournalBatch& batch) {
    Reader in(payload);
    batch.now = static_cast<std::int64_t>(in.Int(8));
    const std::uint64_t count = in.Int(4);
    for (std::uint64_t i = 0; i < count && in.Ok(); ++i) {
        ScorePost post;
        for (std::string* text : {&post.idUser, &post.name, &post.avatar, &post.country, &post.secretHash, &post.postKey}) {
            *text = in.Text();
        }
        for (std::uint32_t* value : {&post.score, &post.win, &post.lose, &post.fail}) {
            *value = static_cast<std::uint32_t>(in.Int(4));
        }
        batch.posts.push_back(std::move(post));
    }
    return in.Ok() && in.AtEnd();
}

std::string ReadAll(int fd) {
    std::string data;
    char buffer[65536];
    ssize_t got = 0;
    off_t at = 0;
    while ((got = pread(fd, buffer, sizeof buffer, at)) > 0) {
        data.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    return data;
}

}  // namespace

std::unique_ptr<PostJournal> PostJournal::Open(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) throw Failure("cannot open", file);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<PostJournal>(new PostJournal(fd, file));
}

PostJournal::PostJournal(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {
    const std::string data = ReadAll(fd_);
    bytes_ = data.size();
    if (data.size() >= kHeaderSize && std::memcmp(data.data(), kMagic, 4) == 0) {
        Reader header(std::string_view(data).substr(4, 12));
        if (header.Int(4) == kVersion) generation_ = header.Int(8);
    }
}

PostJournal::~PostJournal() { close(fd_); }

std::vector<JournalBatch> PostJournal::ReadBatches() const {
    const std::string data = ReadAll(fd_);
    std::vector<JournalBatch> batches;
    if (data.size() < kHeaderSize || std::memcmp(data.data(), kMagic, 4) != 0) return batches;
    std::size_t at = kHeaderSize;
    while (data.size() - at >= kRecordHead) {
        Reader head(std::string_view(data).substr(at, kRecordHead));
        const std::uint64_t size = head.Int(4);
        const std::uint64_t checksum = head.Int(8);
        if (size > kMaxPayload || data.size() - at - kRecordHead < size) break;
        const char* payload = data.data() + at + kRecordHead;
        JournalBatch batch;
        if (Checksum(payload, size) != checksum || !Decode(std::string_view(payload, size), batch)) break;
        batches.push_back(std::move(batch));
        at += kRecordHead + size;
    }
    return batches;
}

void PostJournal::Append(std::int64_t now, const std::vector<ScorePost>& posts) {
    const std::string payload = Encode(now, posts);
    std::string record;
    PutInt(record, payload.size(), 4);
    PutInt(record, Checksum(payload.data(), payload.size()), 8);
    record += payload;
    std::size_t written = 0;
    while (written < record.size()) {
        const ssize_t n = write(fd_, record.data() + written, record.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Failure("cannot write", file_);
        written += static_cast<std::size_t>(n);
    }
    bytes_ += record.size();
}

void PostJournal::Sync() const {
    if (fdatasync(fd_) != 0) throw Failure("cannot sync", file_);
}

void PostJournal::Restart(std::uint64_t generation) {
    if (ftruncate(fd_, 0) != 0) throw Failure("cannot empty", file_);
    std::string header(kMagic, 4);
    PutInt(header, kVersion, 4);
    PutInt(header, generation, 8);
    if (write(fd_, header.data(), header.size()) != static_cast<ssize_t>(header.size())) throw Failure("cannot write", file_);
    generation_ = generation;
    bytes_ = header.size();
}

}  // namespace lw::score
