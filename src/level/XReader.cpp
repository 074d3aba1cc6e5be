/*
 * Walks key/value text line by line, holding one pair at a time.
 */
#include "level/XReader.h"

XReader::HorizontalData::iterator::iterator(std::string_view text, char delimiter)
    : text_(text), delimiter_(delimiter), done_(false) {
    // Makes the first pair now, so empty text already equals end().
    Next();
}

void XReader::HorizontalData::iterator::Next() {
    if (position_ >= text_.size()) {
        done_ = true;
        return;
    }
    const size_t end = std::min(text_.find(EndLine, position_), text_.size());
    const std::string_view line = text_.substr(position_, end - position_);
    position_ = end + 1;
    // With ':' as delimiter, "a:b:c" gives key "a" and value "bc"; without one the whole line is
    // the key.
    const size_t split = line.find(delimiter_);
    std::string value;
    if (split != std::string_view::npos)
        for (char c : line.substr(split + 1))
            if (c != delimiter_) value.push_back(c);
    current_.key = std::string(SheetNumber::Trim(line.substr(0, split)));
    current_.value = std::string(SheetNumber::Trim(value));
}
