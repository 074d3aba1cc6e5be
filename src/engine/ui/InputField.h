#pragma once
// A single-line text field: a tap focuses it (a tap elsewhere ends the focus), typed text goes in
// at the caret, Backspace and Delete remove characters, the arrows, Home and End move the caret
// and Return ends the edit. Typed text arrives as InputEvent::Kind::Text events.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber };

    // Shows the text.
    Ref<Text> textComponent;
    // Drawn while the text is empty.
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    // Characters (not bytes) at most; 0 for no limit.
    int characterLimit = 0;
    // Blinks per second.
    float caretBlinkRate = 0.85f;
    // Raised with the text after every change.
    Event<const std::string&> onValueChanged;
    // Raised with the text when the focus ends (Return, a tap elsewhere, being disabled).
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit and the content type) and raises onValueChanged.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const { return focused_; }
    // The caret's place as a byte offset into the text.
    int caretPosition() const { return static_cast<int>(caret_); }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Inserts typed text at the caret, keeping only what the content type and limit allow.
    bool Insert(std::string_view typed);
    bool Accepts(char32_t c, size_t at) const;
    void Show();

    std::string text_;
    size_t caret_ = 0;
    bool focused_ = false;
    double focusTime_ = 0;
};

} // namespace engine
