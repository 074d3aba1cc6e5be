/*
 * Keeps a string, a byte caret and a focus flag, and turns the engine's input events into edits of
 * them. Typed and assigned text both pass through Insert, which decodes UTF-8 and filters each
 * character, so caret_ stays on a character boundary. A press selects the object, and selection or
 * a click starts the focus; deselection, disabling or Return ends it. Update applies the events
 * while focused, then Show pushes the result to the text component and placeholder before
 * listeners are told.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

namespace engine {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes one UTF-8 character at `i`; false (and one byte consumed) when it is malformed.
bool Decode(std::string_view s, size_t& i, char32_t& out) {
    const auto lead = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07;
    } else {
        ++i;
        return false;
    }
    // The index i + extra is that of the character's last byte, so a sequence cut off by the end
    // of the string is rejected before any read past it. Only the lead byte is skipped; leftover
    // continuation bytes match no lead pattern and are then dropped one at a time.
    if (extra > 0 && i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if (!IsContinuation(c)) {
            ++i;
            return false;
        }
        value = (value << 6) | (c & 0x3F);
    }
    // Smallest value that needs each number of extra bytes. An overlong form fails here: C0 80
    // decodes to 0, below the 0x80 required with one extra byte. Surrogates and values past
    // 0x10FFFF fail too.
    static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    if (value < kMinimum[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<size_t>(extra) + 1;
    out = value;
    return true;
}

// Each character has exactly one byte that is not a continuation byte, so counting those counts
// characters: "aé" is three bytes and gives 2.
size_t CountChars(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

// Steps back at least one byte, then over continuation bytes to the lead byte. In "aé", 3 gives 1
// and 1 gives 0.
size_t PreviousChar(std::string_view s, size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i])))
        --i;
    return i;
}

size_t NextChar(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

} // namespace

// Control characters are refused for every content type, so a typed line break or tab can't enter
// the text. The duplicate checks look at text_ as it is now, including characters accepted earlier
// in the same Insert.
bool InputField::Accepts(char32_t c, size_t at) const {
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            if (c == '-') return at == 0 && text_.find('-') == std::string::npos;
            return c >= '0' && c <= '9';
        case ContentType::DecimalNumber:
            if (c == '-') return at == 0 && text_.find('-') == std::string::npos;
            if (c == '.') return text_.find('.') == std::string::npos;
            return c >= '0' && c <= '9';
    }
    return false;
}

// Filters one character at a time and skips the bad ones instead of refusing the whole string:
// "1.2.3" into an empty decimal field leaves "1.23", since the second point finds one already
// there. Returns whether anything went in.
bool InputField::Insert(std::string_view typed) {
    bool changed = false;
    size_t chars = CountChars(text_);
    for (size_t i = 0; i < typed.size();) {
        const size_t begin = i;
        char32_t c = 0;
        if (!Decode(typed, i, c)) continue;
        // The limit counts characters, so the running count is kept apart from byte sizes. Once it
        // is reached the rest of the input is dropped.
        if (characterLimit > 0 && chars >= static_cast<size_t>(characterLimit)) break;
        if (!Accepts(c, caret_)) continue;
        text_.insert(caret_, typed.substr(begin, i - begin));
        caret_ += i - begin;
        ++chars;
        changed = true;
    }
    return changed;
}

// The text and caret are cleared first so that Insert checks the new text against an empty field.
// The caret ends up after the last accepted character.
void InputField::SetTextWithoutNotify(std::string text) {
    text_.clear();
    caret_ = 0;
    Insert(text);
    Show();
}

void InputField::SetText(std::string text) {
    const std::string before = text_;
    SetTextWithoutNotify(std::move(text));
    // Compares the filtered result, not the argument: setting "12a" on an integer field that holds
    // "12" raises nothing.
    if (text_ != before) onValueChanged.Invoke(text_);
}

// Selection and a click can both arrive for one tap; the focused_ check makes the second call do
// nothing, so the caret and blink start aren't reset.
void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    caret_ = text_.size();
    focusTime_ = gameObject().engine().time().unscaledTime;
    gameObject().engine().input().SetTextInputActive(true);
    Show();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event is raised, so a listener that calls back in here returns at once
    // and onEndEdit fires once per focus.
    focused_ = false;
    gameObject().engine().input().SetTextInputActive(false);
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) gameObject().engine().eventSystem().SetSelectedGameObject(&gameObject());
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    EventSystem& events = gameObject().engine().eventSystem();
    // Gives up the selection only if this object holds it, so another field's focus is untouched.
    // The call below also covers a field that was activated without being selected, and does
    // nothing if the focus has already ended.
    if (events.currentSelectedGameObject() == &gameObject()) events.SetSelectedGameObject(nullptr);
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (!IsInteractable()) {
        gameObject().engine().eventSystem().SetSelectedGameObject(nullptr);
        DeactivateInputField();
        return;
    }
    InputState& input = gameObject().engine().input();
    bool changed = false;
    bool end = false;
    for (const InputEvent& e : input.events()) {
        if (e.kind == InputEvent::Kind::Text) {
            changed |= Insert(e.text);
            continue;
        }
        if (e.kind != InputEvent::Kind::Key || !e.keyDown) continue;
        switch (e.key) {
            case KeyCode::Backspace:
                if (caret_ > 0) {
                    // Erases the whole character before the caret, which may be several bytes;
                    // removing one byte could leave broken UTF-8.
                    const size_t from = PreviousChar(text_, caret_);
                    text_.erase(from, caret_ - from);
                    caret_ = from;
                    changed = true;
                }
                break;
            case KeyCode::Delete:
                if (caret_ < text_.size()) {
                    text_.erase(caret_, NextChar(text_, caret_) - caret_);
                    changed = true;
                }
                break;
            case KeyCode::LeftArrow:
                caret_ = PreviousChar(text_, caret_);
                break;
            case KeyCode::RightArrow:
                caret_ = NextChar(text_, caret_);
                break;
            case KeyCode::Home:
                caret_ = 0;
                break;
            case KeyCode::End:
                caret_ = text_.size();
                break;
            case KeyCode::Return:
                end = true;
                break;
            default:
                break;
        }
    }
    Show();
    // Raised at most once per update however many events were applied, and before the end of the
    // edit, so listeners get the final value ahead of onEndEdit.
    if (changed) onValueChanged.Invoke(text_);
    if (end) {
        gameObject().engine().eventSystem().SetSelectedGameObject(nullptr);
        DeactivateInputField();
    }
}

void InputField::Show() {
    if (Text* t = textComponent.get()) {
        if (t->text != text_) t->text = text_;
        bool visible = false;
        if (focused_) {
            const double elapsed = gameObject().engine().time().unscaledTime - focusTime_;
            // Visible for the first half of each blink period, counted from the moment of focus.
            // At 0.85 blinks per second, 0.5 s gives 0.425 (shown) and 1 s gives 0.85 (hidden). A
            // rate of zero or less keeps the caret on.
            visible = caretBlinkRate <= 0 || std::fmod(elapsed * caretBlinkRate, 1.0) < 0.5;
        }
        t->SetCaret(focused_ ? static_cast<int>(caret_) : -1, visible);
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

} // namespace engine
