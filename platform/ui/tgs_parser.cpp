// Recursive-descent reader of TGS scripts; see docs/tgs.md.
#include "ui/tgs_parser.h"

#include <cstring>

namespace {

struct Cursor {
    const char* bytes;
    size_t length;
    size_t pos = 0;
    int line = 1;
    int column = 1;
};

class Parser {
public:
    Parser(const char* bytes, size_t length, const std::string& fileName)
        : cur_{bytes, length}, fileName_(fileName) {}

    bool ParseScript(std::vector<TgsNode>* frames);
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& what);
    bool FailAt(int line, int column, const std::string& what);
    void SkipSpace();
    bool AtEnd() { SkipSpace(); return cur_.pos >= cur_.length; }
    char Peek() const { return cur_.bytes[cur_.pos]; }
    void Advance();
    bool ReadWord(std::string* word, const char* expected);
    bool ReadQuoted(std::string* text);
    bool Expect(char c);
    bool ReadOptionalLabel(std::string* label);
    bool ParseFrame(TgsNode* frame);
    bool ParseBody(TgsNode* parent, int depth);
    bool ParsePart(TgsNode* part, int depth);
    bool CountPart();

    Cursor cur_;
    std::string fileName_;
    std::string error_;
    int parts_ = 0;
};

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

bool Parser::Fail(const std::string& what) { return FailAt(cur_.line, cur_.column, what); }

bool Parser::FailAt(int line, int column, const std::string& what) {
    if (error_.empty()) {
        error_ = fileName_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
    }
    return false;
}

void Parser::Advance() {
    if (cur_.bytes[cur_.pos] == '\n') {
        ++cur_.line;
        cur_.column = 1;
    } else {
        ++cur_.column;
    }
    ++cur_.pos;
}

void Parser::SkipSpace() {
    while (cur_.pos < cur_.length) {
        char c = Peek();
        if (c == '#') {
            while (cur_.pos < cur_.length && Peek() != '\n') Advance();
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            Advance();
        } else {
            return;
        }
    }
}

bool Parser::ReadWord(std::string* word, const char* expected) {
    if (AtEnd() || !IsNameStart(Peek())) return Fail(std::string("expected ") + expected);
    word->clear();
    while (cur_.pos < cur_.length && IsNameChar(Peek())) {
        if (word->size() >= TgsLimits::kMaxName) return Fail("name longer than 64 characters");
        word->push_back(Peek());
        Advance();
    }
    return true;
}

bool Parser::ReadQuoted(std::string* text) {
    Advance();  // opening quote
    text->clear();
    while (true) {
        if (cur_.pos >= cur_.length) return Fail("expected '\"' to close the text");
        char c = Peek();
        if (c == '"') break;
        if (c == '\n' || c == '\r') return Fail("expected '\"' before the end of the line");
        if (c == '\0') return Fail("expected text, found a zero byte");
        if (c == '\\') {
            Advance();
            if (cur_.pos >= cur_.length) return Fail("expected an escaped character");
            char e = Peek();
            if (e == 'n') c = '\n';
            else if (e == '"' || e == '\\') c = e;
            else return Fail("expected one of \\\" \\\\ \\n");
        }
        if (text->size() >= TgsLimits::kMaxText) return Fail("text longer than 1024 bytes");
        text->push_back(c);
        Advance();
    }
    Advance();  // closing quote
    return true;
}

bool Parser::Expect(char c) {
    if (AtEnd() || Peek() != c) return Fail(std::string("expected '") + c + "'");
    Advance();
    return true;
}

bool Parser::ReadOptionalLabel(std::string* label) {
    if (!AtEnd() && Peek() == '"') return ReadQuoted(label);
    return true;
}

bool Parser::CountPart() {
    if (++parts_ > TgsLimits::kMaxParts) return Fail("more than 4096 parts");
    return true;
}

bool Parser::ParseScript(std::vector<TgsNode>* frames) {
    if (cur_.length > TgsLimits::kMaxBytes) return Fail("script larger than 1 MiB");
    if (std::memchr(cur_.bytes, '\0', cur_.length) != nullptr) {
        return Fail("script holds a zero byte");
    }
    while (!AtEnd()) {
        TgsNode frame;
        if (!ParseFrame(&frame)) return false;
        for (const TgsNode& other : *frames) {
            if (other.name == frame.name) return Fail("duplicate frame name '" + frame.name + "'");
        }
        frames->push_back(std::move(frame));
    }
    if (frames->empty()) return Fail("expected 'frame'");
    return true;
}

bool Parser::ParseFrame(TgsNode* frame) {
    std::string word;
    SkipSpace();
    const int line = cur_.line, column = cur_.column;
    if (!ReadWord(&word, "'frame'")) return false;
    if (word != "frame") return FailAt(line, column, "expected 'frame'");
    frame->kind = TgsKind::Frame;
    if (!CountPart() || !ReadWord(&frame->name, "a frame name") || !ReadOptionalLabel(&frame->label)) {
        return false;
    }
    if (!AtEnd() && IsNameStart(Peek())) {
        const int wordLine = cur_.line, wordColumn = cur_.column;
        if (!ReadWord(&word, "'onclose'")) return false;
        if (word != "onclose") return FailAt(wordLine, wordColumn, "expected 'onclose' or '{'");
        if (!ReadWord(&frame->command, "a command name")) return false;
    }
    if (!Expect('{')) return false;
    return ParseBody(frame, 0);
}

bool Parser::ParseBody(TgsNode* parent, int depth) {
    while (true) {
        if (AtEnd()) return Fail("expected '}'");
        if (Peek() == '}') {
            Advance();
            return true;
        }
        TgsNode part;
        const int line = cur_.line, column = cur_.column;
        if (!ParsePart(&part, depth)) return false;
        for (const TgsNode& sibling : parent->children) {
            if (sibling.name == part.name) {
                return FailAt(line, column, "duplicate part name '" + part.name + "'");
            }
        }
        parent->children.push_back(std::move(part));
    }
}

bool Parser::ParsePart(TgsNode* part, int depth) {
    std::string word;
    const int line = cur_.line, column = cur_.column;  // Body skipped the space
    if (!ReadWord(&word, "a part kind (group, text, number, label, table, button) or '}'")) {
        return false;
    }
    static const struct { const char* word; TgsKind kind; } kKinds[] = {
        {"group", TgsKind::Group}, {"text", TgsKind::Text},   {"number", TgsKind::Number},
        {"label", TgsKind::Label}, {"table", TgsKind::Table}, {"button", TgsKind::Button}};
    bool known = false;
    for (const auto& k : kKinds) {
        if (word == k.word) {
            part->kind = k.kind;
            known = true;
        }
    }
    if (!known) {
        return FailAt(line, column, "expected a part kind (group, text, number, label, table, button)");
    }
    if (!CountPart() || !ReadWord(&part->name, "a part name") || !ReadOptionalLabel(&part->label)) {
        return false;
    }
    if (part->kind == TgsKind::Button) {
        SkipSpace();
        const int wordLine = cur_.line, wordColumn = cur_.column;
        if (!ReadWord(&word, "'command'")) return false;
        if (word != "command") return FailAt(wordLine, wordColumn, "expected 'command'");
        return ReadWord(&part->command, "a command name");
    }
    if (part->kind != TgsKind::Group) return true;
    if (depth + 1 > TgsLimits::kMaxDepth) return Fail("groups nested deeper than 16 levels");
    if (!Expect('{')) return false;
    return ParseBody(part, depth + 1);
}

}  // namespace

bool TgsParse(const char* bytes, size_t length, const std::string& fileName,
              std::vector<TgsNode>* frames, std::string* error) {
    frames->clear();
    static const char kEmpty[1] = {0};
    Parser parser(bytes != nullptr ? bytes : kEmpty, bytes != nullptr ? length : 0, fileName);
    if (parser.ParseScript(frames)) return true;
    frames->clear();
    *error = parser.Error();
    return false;
}

const char* TgsKindName(TgsKind kind) {
    switch (kind) {
        case TgsKind::Frame: return "frame";
        case TgsKind::Group: return "group";
        case TgsKind::Text: return "text";
        case TgsKind::Number: return "number";
        case TgsKind::Label: return "label";
        case TgsKind::Table: return "table";
        case TgsKind::Button: return "button";
    }
    return "part";
}
