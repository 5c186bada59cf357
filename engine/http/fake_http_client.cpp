// Scripted client: requests wait until a test queues their outcome; like the
// real client, state changes only inside Poll().
#include "engine/http/fake_http_client.h"

#include "engine/http/form_encoding.h"

namespace lw {

// Stands in for a network client by recording requests and completing them with outcomes queued by
// index. The request methods go through Record, which adds one entry to each of three parallel
// vectors, so one index names a request, its shared state and its outcome. Respond, RespondBytes
// and Fail only store an outcome; Poll moves it into the state the caller holds. A refused address
// is done at once.
HttpHandle FakeHttpClient::Record(Sent sent) {
    const bool valid = IsHttpUrl(sent.url);
    sent_.push_back(std::move(sent));
    auto request = std::make_shared<HttpRequest>();
    if (!valid) {
        request->error = "unsupported address (only http and https)";
        request->done = true;
    }
    requests_.push_back(request);
    outcomes_.emplace_back();
    return request;
}

HttpHandle FakeHttpClient::PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds) {
    return Record({"POST", url, EncodeForm(fields), kMaxTextBytes, timeoutSeconds});
}

HttpHandle FakeHttpClient::Get(const std::string& url, double timeoutSeconds) {
    return Record({"GET", url, "", kMaxTextBytes, timeoutSeconds});
}

HttpHandle FakeHttpClient::GetBytes(const std::string& url, std::size_t maxBytes, double timeoutSeconds) {
    return Record({"GET", url, "", maxBytes, timeoutSeconds});
}

void FakeHttpClient::Poll() {
    for (std::size_t i = 0; i < outcomes_.size(); ++i) {
        // A request already done keeps its result, so an outcome queued for a refused address has
        // no effect.
        if (!outcomes_[i] || requests_[i]->done) continue;
        *requests_[i] = std::move(*outcomes_[i]);
        // The queued outcome has done still false and has just overwritten the whole request, so
        // the flag is set after the move.
        requests_[i]->done = true;
        outcomes_[i].reset();
    }
}

void FakeHttpClient::Respond(std::size_t index, long status, std::string text) {
    HttpRequest outcome;
    outcome.status = status;
    outcome.text = std::move(text);
    if (status >= 400) outcome.error = "HTTP " + std::to_string(status);
    // An index that was never sent throws std::out_of_range. Queueing again before Poll replaces
    // the earlier outcome.
    outcomes_.at(index) = std::move(outcome);
}

void FakeHttpClient::RespondBytes(std::size_t index, long status, std::vector<std::uint8_t> bytes) {
    HttpRequest outcome;
    outcome.status = status;
    // A body of exactly maxBytes passes. A larger one is dropped, but the status is kept.
    const bool tooLarge = bytes.size() > sent_.at(index).maxBytes;
    if (tooLarge) {
        outcome.error = "response larger than " + std::to_string(sent_.at(index).maxBytes) + " bytes";
    } else {
        outcome.bytes = std::move(bytes);
        if (status >= 400) outcome.error = "HTTP " + std::to_string(status);
    }
    outcomes_.at(index) = std::move(outcome);
}

void FakeHttpClient::Fail(std::size_t index, std::string error) {
    HttpRequest outcome;
    outcome.error = std::move(error);
    outcomes_.at(index) = std::move(outcome);
}

}  // namespace lw
