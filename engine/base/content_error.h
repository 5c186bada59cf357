// The one error of bad content: each problem says the file, the line and,
// for JSON, the pointer of the bad value, as "file:line: /json/pointer:
// message" ("file:line: message" for line formats).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace lw {

struct ContentProblem {
    std::string file;     // empty for a problem of no one file
    int line = 0;         // from 1; 0 when the file could not be read at all
    std::string pointer;  // JSON pointer of the bad value; empty for the whole file or a line format
    std::string message;

    std::string Text() const;
    bool operator==(const ContentProblem&) const = default;
};

// what() is every problem's text, one per line.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(ContentProblem problem);
    explicit ContentError(std::vector<ContentProblem> problems);  // at least one
    ContentError(std::string file, int line, std::string message);

    const std::vector<ContentProblem>& Problems() const { return problems_; }

private:
    std::vector<ContentProblem> problems_;
};

}  // namespace lw
