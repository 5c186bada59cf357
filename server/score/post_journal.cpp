// The journal's layout, per stripe file: a 16-byte header ("LWPJ", a
// version, zeros), then per batch its payload's length and FNV-1a checksum
// and the payload: the batch's sequence number, the clock, the post count
// and each post's fields, all little-endian. Files are written full of zeros
// ahead of the batches, so a sync writes data pages only and needs no
// metadata update. A stripe written over from its start may still hold older
// batches after its new ones; their sequence numbers tell them apart.
#include "server/score/post_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace lw::score {
namespace {

// Keeps batches of posts on disk so that they can be replayed after a crash. Open locks the stripe
// files and prepares new ones, ReadBatches merges what they hold into sequence order, Append
// writes a batch to one stripe, and Sync makes that stripe durable. Forget erases nothing: it
// raises a mark below which batches are no longer needed, and a later Append starts a stripe over
// once all its batches lie below it. Every new journal object appends from the start of its files,
// so batches still needed must be read before the first Append.
constexpr char kMagic[4] = {'L', 'W', 'P', 'J'};
// Open refuses a file with any other number, so a change to the layout of headers or records needs
// a new one.
constexpr std::uint32_t kVersion = 3;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kRecordHead = 12;  // length and checksum
// Far above any batch the service makes; a larger length is corruption.
constexpr std::uint32_t kMaxPayload = 64u << 20;
// A new stripe's zeros, and how much a full one grows by at a time; each
// growth makes that stripe's next sync update the file's size once.
constexpr std::uint64_t kFirstBytes = 256u << 10;
constexpr std::uint64_t kGrowBytes = 1u << 20;

// Reads errno, so it must be called before another system call, even a close, can change it.
std::runtime_error Failure(const char* what, const std::filesystem::path& file) {
    return std::runtime_error(std::string(what) + " " + file.string() + ": " + std::strerror(errno));
}

// The cast keeps bytes from 0x80 up from being sign-extended. No bytes at all give the starting
// value, which is not zero; ReadStripe relies on that.
std::uint64_t Checksum(const char* data, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    return hash;
}

// Lowest byte first: 258 in 4 bytes is 02 01 00 00. Bits above the given width are dropped.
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
    // Also true after a failed read, so a caller must check Ok() too.
    bool AtEnd() const { return at_ == data_.size(); }

    std::uint64_t Int(int bytes) {
        // at_ never passes the end, so the subtraction cannot wrap.
        if (data_.size() - at_ < static_cast<std::size_t>(bytes)) return Bad();
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(data_[at_++])} << (8 * i);
        return value;
    }
    std::string Text() {
        const std::uint64_t size = Int(4);
        // The length comes from the file, so it is checked against what is left before anything is
        // copied.
        if (!ok_ || data_.size() - at_ < size) return Bad(), std::string();
        std::string text(data_.substr(at_, size));
        at_ += size;
        return text;
    }

private:
    // Moving to the end makes every later read of a field fail as well, so callers can check once
    // after many reads.
    std::uint64_t Bad() {
        ok_ = false;
        at_ = data_.size();
        return 0;
    }

    std::string_view data_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The order of the fields must match Decode. A post with empty texts takes 6 * 4 + 4 * 4 = 40
// bytes; alone in a batch it makes a payload of 60 and a record of 72.
std::string Encode(const JournalBatch& batch) {
    std::string payload;
    PutInt(payload, batch.sequence, 8);
    PutInt(payload, static_cast<std::uint64_t>(batch.now), 8);
    PutInt(payload, batch.posts.size(), 4);
    for (const ScorePost& post : batch.posts) {
        for (const std::string* text :
             {&post.idUser, &post.name, &post.avatar, &post.country, &post.secretHash, &post.postKey}) {
            PutText(payload, *text);
        }
        for (std::uint32_t value : {post.score, post.win, post.lose, post.fail}) PutInt(payload, value, 4);
    }
    std::string record;
    PutInt(record, payload.size(), 4);
    PutInt(record, Checksum(payload.data(), payload.size()), 8);
    return record + payload;
}

// On false the batch may be partly filled and must be dropped.
bool Decode(std::string_view payload, JournalBatch& batch) {
    Reader in(payload);
    batch.sequence = in.Int(8);
    batch.now = static_cast<std::int64_t>(in.Int(8));
    const std::uint64_t count = in.Int(4);
    // A count larger than the payload can hold ends at the first failed read.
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
    // Bytes left over after the last post also make the payload bad.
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

// pwrite may take fewer bytes than asked, so the rest is written from where it stopped.
void WriteAt(int fd, const char* data, std::size_t size, std::uint64_t at, const std::filesystem::path& file) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = pwrite(fd, data + written, size - written, static_cast<off_t>(at + written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Failure("cannot write", file);
        written += static_cast<std::size_t>(n);
    }
}

// One stripe's batches from sequence `first` on, in file order, up to the
// first that is torn or corrupt.
void ReadStripe(const std::string& data, std::uint64_t first, std::vector<JournalBatch>& batches) {
    std::size_t at = kHeaderSize;
    while (data.size() >= at && data.size() - at >= kRecordHead) {
        Reader head(std::string_view(data).substr(at, kRecordHead));
        const std::uint64_t size = head.Int(4);
        const std::uint64_t checksum = head.Int(8);
        // Checked before the payload is touched. A bad length ends the stripe, because the next
        // record can be found only through it.
        if (size > kMaxPayload || data.size() - at - kRecordHead < size) return;
        const char* payload = data.data() + at + kRecordHead;
        JournalBatch batch;
        // The zeros after the last batch stop here: they read as length 0 with checksum 0, and the
        // checksum of an empty payload is not 0.
        if (Checksum(payload, size) != checksum || !Decode(std::string_view(payload, size), batch)) return;
        // Older batches are skipped but still stepped over, since newer ones may follow.
        if (batch.sequence >= first) batches.push_back(std::move(batch));
        at += kRecordHead + size;
    }
}

}  // namespace

// Returns null when another holder has a stripe locked and throws on any other failure; both ways
// close what was opened. Zero stripes count as one.
std::unique_ptr<PostJournal> PostJournal::Open(const std::filesystem::path& base, std::size_t stripes) {
    std::vector<Stripe> opened;
    bool created = false;
    const auto closeAll = [&] {
        for (const Stripe& stripe : opened) close(stripe.fd);
    };
    for (std::size_t i = 0; i < std::max<std::size_t>(stripes, 1); ++i) {
        Stripe stripe;
        stripe.file = base.string() + "." + std::to_string(i);
        stripe.fd = open(stripe.file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (stripe.fd < 0) {
            // Built before closeAll, whose close calls could change errno.
            const std::runtime_error error = Failure("cannot open", stripe.file);
            closeAll();
            throw error;
        }
        // Added before the lock is tried, so closeAll covers this file too.
        opened.push_back(stripe);
        if (flock(stripe.fd, LOCK_EX | LOCK_NB) != 0) {
            closeAll();
            return nullptr;
        }
        struct stat info{};
        fstat(stripe.fd, &info);
        opened.back().allocated = static_cast<std::uint64_t>(info.st_size);
        char header[kHeaderSize] = {};
        // A file cut short or left all zeros by a crash while it was made is new.
        if (pread(stripe.fd, header, kHeaderSize, 0) == static_cast<ssize_t>(kHeaderSize) &&
            !std::all_of(header, header + kHeaderSize, [](char c) { return c == 0; })) {
            Reader version(std::string_view(header + 4, 4));
            if (std::memcmp(header, kMagic, 4) != 0 || version.Int(4) != kVersion) {
                closeAll();
                throw std::runtime_error("post journal " + stripe.file.string() +
                                         " is not one this version reads: replay it with the version that wrote it");
            }
        } else {
            created = true;
            // Zero marks the file as new for the loop below, whatever its size was.
            opened.back().allocated = 0;
        }
    }
    // From here the journal owns the descriptors, so an exception closes them through its
    // destructor.
    std::unique_ptr<PostJournal> journal(new PostJournal(std::move(opened)));
    if (created) {
        for (Stripe& stripe : journal->stripes_) {
            if (stripe.allocated > 0) continue;
            std::string header(kMagic, 4);
            PutInt(header, kVersion, 4);
            header.resize(kHeaderSize, '\0');
            WriteAt(stripe.fd, header.data(), header.size(), 0, stripe.file);
            // Growth starts behind the header, so the zeros do not overwrite it and the file ends
            // up at kFirstBytes in total.
            stripe.allocated = kHeaderSize;
            journal->Grow(stripe, kFirstBytes);
            if (fdatasync(stripe.fd) != 0) throw Failure("cannot sync", stripe.file);
        }
        // The new files' names must survive a crash as well as their zeros.
        const std::filesystem::path folder = base.has_parent_path() ? base.parent_path() : ".";
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || fsync(dir) != 0) {
            const std::runtime_error error = Failure("cannot sync", folder);
            if (dir >= 0) close(dir);
            throw error;
        }
        close(dir);
    }
    return journal;
}

PostJournal::PostJournal(std::vector<Stripe> stripes) : stripes_(std::move(stripes)) {
    for (Stripe& stripe : stripes_) stripe.end = kHeaderSize;
}

// Closing the descriptors also releases the locks taken in Open.
PostJournal::~PostJournal() {
    for (const Stripe& stripe : stripes_) close(stripe.fd);
}

std::vector<std::filesystem::path> PostJournal::Files() const {
    std::vector<std::filesystem::path> files;
    for (const Stripe& stripe : stripes_) files.push_back(stripe.file);
    return files;
}

// Successive batches may lie in different stripes, so only the sort restores the order in which
// they were appended.
std::vector<JournalBatch> PostJournal::ReadBatches(std::uint64_t first) const {
    std::vector<JournalBatch> batches;
    for (const Stripe& stripe : stripes_) ReadStripe(ReadAll(stripe.fd), first, batches);
    std::sort(batches.begin(), batches.end(),
              [](const JournalBatch& a, const JournalBatch& b) { return a.sequence < b.sequence; });
    return batches;
}

// Returns the batch's sequence number. It takes no lock although all stripes share the numbering,
// so callers must make their calls one at a time.
std::uint64_t PostJournal::Append(std::size_t stripeIndex, std::int64_t now, const std::vector<ScorePost>& posts) {
    Stripe& stripe = stripes_.at(stripeIndex);
    // `next` is one past the stripe's last batch. With 7 as the last, `next` is 8: Forget(8) lets
    // the stripe start over, Forget(7) does not, as batch 7 is still needed.
    if (stripe.next <= forgotten_) stripe.end = kHeaderSize;
    const JournalBatch batch{nextSequence_, now, posts};
    const std::string record = Encode(batch);
    if (stripe.end + record.size() > stripe.allocated) {
        // With 262144 bytes allocated, a record ending at 262500 grows the file to 1310720; a
        // record that needs more than the usual step gets exactly its size.
        Grow(stripe, std::max(stripe.end + record.size(), stripe.allocated + kGrowBytes));
    }
    WriteAt(stripe.fd, record.data(), record.size(), stripe.end, stripe.file);
    // Reached only after a complete write. If the write throws, place and number stay as they
    // were, and the next batch in this stripe overwrites the partial record.
    stripe.end += record.size();
    stripe.next = ++nextSequence_;
    bytes_.fetch_add(record.size(), std::memory_order_relaxed);
    return batch.sequence;
}

// Covers everything appended to the stripe so far and changes no member, so it can run beside an
// Append to another stripe.
void PostJournal::Sync(std::size_t stripe) const {
    if (fdatasync(stripes_.at(stripe).fd) != 0) throw Failure("cannot sync", stripes_.at(stripe).file);
}

// `first` is the lowest sequence number still needed. A smaller value than before does not move
// the mark back, but the byte count restarts either way.
void PostJournal::Forget(std::uint64_t first) {
    forgotten_ = std::max(forgotten_, first);
    bytes_.store(0, std::memory_order_relaxed);
}

void PostJournal::Grow(Stripe& stripe, std::uint64_t target) {
    static const std::string zeros(kGrowBytes, '\0');
    while (stripe.allocated < target) {
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), target - stripe.allocated));
        WriteAt(stripe.fd, zeros.data(), chunk, stripe.allocated, stripe.file);
        // Advanced chunk by chunk, so after a failed write it still tells how far the zeros reach.
        stripe.allocated += chunk;
    }
}

}  // namespace lw::score
