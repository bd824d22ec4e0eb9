#pragma once
// The push button of every screen: a sprite with a normal and optional pressed and disabled image
// that takes single touches straight from the touch dispatcher, decides by itself whether a touch is
// a click, and then calls a member function of its target with itself as the argument.
//
// Lifetime: the button is owned by its parent like any node; while it is on the stage the touch
// dispatcher keeps it alive too. The target is NOT retained: it must outlive the button's touches
// (screens own their buttons, so the screen is the natural target). Label and top image are held
// by the button and are its children.

#include "engine/base/Boxed.h"
#include "engine/base/Geometry.h"
#include "engine/platform/Touch.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <string>
#include <type_traits>

/// When a touch on the button counts as a click.
enum _ButtonTouchWay {
    TouchWayClick = 0,   ///< on release, if press and release hit and the touch stayed within the tolerance
    TouchWayPress = 1,   ///< as soon as a press hits; the release fires nothing
    TouchWayRelease = 2, ///< on a release that hits, wherever the touch began
};

class BaseButton : public tw::Sprite, public tw::TouchDelegate {
public:
    static constexpr float kDefaultExtent =
        8912.f; ///< default touch-rect side (centred on (0, 0)) and XY tolerance
    static constexpr tw::Color3B kGrey{166, 166, 166}; ///< tint of image-less pressed and disabled looks
    static constexpr uint8_t kDimOpacity = 150;        ///< label opacity while pressed or disabled

    BaseButton();
    ~BaseButton() override;

    /// A button without images (plain sprite init).
    static BaseButton* create();
    /// Names are sprite-frame names when `frames` is true, else image files; nullptr when the normal
    /// image cannot be loaded. Names not given are null.
    static BaseButton* create(const char* normal, bool frames);
    static BaseButton* create(const char* normal, const char* pressed, bool frames);
    static BaseButton* create(const char* normal, const char* pressed, const char* disabled, bool frames);
    // Without these a second or third name would silently turn into the `frames` flag.
    static BaseButton* create(const char*, const char*) = delete;
    static BaseButton* create(const char*, const char*, const char*) = delete;

    /// Plain sprite init: no images.
    bool init() override;
    /// Forward to the three-image form through the virtual table.
    virtual bool initWithTarget(const char* normal, bool frames);
    virtual bool initWithTarget(const char* normal, const char* pressed, bool frames);
    /// Keeps the non-null names and the frames flag, then shows the normal image; false when it fails.
    virtual bool initWithTarget(const char* normal, const char* pressed, const char* disabled, bool frames);
    /// Sets when a click fires.
    virtual void setBtnTouchWay(_ButtonTouchWay way);
    /// Records the start point; on a hit, fires at once in TouchWayPress and shows the pressed look.
    /// Claims every touch so that its end comes back.
    bool onTouchBegan(tw::Touch* touch) override;
    /// Fires according to the touch way when the release hits; always ends the pressed look.
    void onTouchEnded(tw::Touch* touch) override;
    /// Renews the registration (enabled) or stays unregistered with the disabled look.
    virtual void resetTouch(float dt);
    /// Calls the target's callback, posts the click sound, starts the cool-down. Nothing without a callback.
    virtual void runTouchEvent(float dt);
    /// Shows the pressed look and sets the pressed flag.
    virtual void beganTouchEvent();
    /// Clears the pressed flag and, unless disabled, shows the normal look.
    virtual void endTouchEvent();
    /// True when the button and all its ancestors are visible.
    virtual bool checkVisible();

    /// A cancelled touch only ends the pressed look (no click).
    void onTouchCancelled(tw::Touch* touch) override;
    tw::Ref* touchOwner() override { return this; }
    /// Registers with the touch dispatcher at the current priority (not swallowing).
    void onEnter() override;
    /// Unregisters from the touch dispatcher.
    void onExit() override;

    // --- setup ---
    /// The member function of `target` called on a click; `target` is not retained. Null clears.
    template <class T, class U> void setTouchEvent(T* target, void (U::*callback)(BaseButton*)) {
        static_assert(std::is_base_of_v<U, T>, "the callback must be a member of the target's class");
        if (!target || !callback) {
            clearTouchEvent();
            return;
        }
        target_ = static_cast<const void*>(target);
        callback_ = [target, callback](BaseButton* b) { (static_cast<U*>(target)->*callback)(b); };
    }
    /// Forgets target and callback.
    void clearTouchEvent();
    /// The current target (for identity checks only), or null.
    const void* getTouchTarget() const { return target_; }
    bool hasTouchEvent() const { return target_ && callback_; }

    void setID(int id) { id_ = id; }
    int getID() const { return id_; }
    /// Stores the priority; the registration is renewed on the next frame.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return priority_; }
    /// Enables or disables the button; takes effect on the next frame.
    void setIsTouch(bool on);
    bool getIsTouch() const { return touchEnabled_; }
    _ButtonTouchWay getBtnTouchWay() const { return touchWay_; }
    /// World rectangle that touches must also lie in (scrolling windows pass their on-screen rect).
    void setTouchRect(const tw::Rect& rect) { touchRect_ = rect; }
    const tw::Rect& getTouchRect() const { return touchRect_; }
    /// Hit-box adjustment: dx, dy added to the bounding box's origin, dw, dh to its size.
    void expansionTouchRect(const tw::Rect& r) {
        expansionTouchRect(r.origin.x, r.origin.y, r.size.width, r.size.height);
    }
    void expansionTouchRect(float dx, float dy, float dw, float dh);
    /// Largest movement (exclusive) per axis between press and release for a TouchWayClick click.
    void setXYTouch(float x, float y);
    /// Whether a click posts the common click sound message.
    void setIsPlayDefaultEffect(bool on) { playDefaultEffect_ = on; }
    bool getIsPlayDefaultEffect() const { return playDefaultEffect_; }
    /// Cool-down after each click; accepted only when >= 0 (returns whether it was).
    bool setCoolingTime(float seconds);
    float getCoolingTime() const { return coolingTime_; }
    /// Disables the button now and, for t > 0, enables it again after t seconds (later clicks do not
    /// cool down). With t == 0 it stays disabled until setIsTouch(true).
    void setBtnCooling(float t);
    /// Enables the button again (end of a cool-down).
    void recoverBtnTouch(float dt);

    /// Holds `label` (any node with an opacity, usually a text label), drops the previous one,
    /// detaches it from a former parent and adds it centred. Null only drops the previous one.
    void setBtnName(tw::Node* label);
    tw::Node* getBtnName() const { return label_.get(); }
    /// Replaces the remembered top image (removing the previous one) with `node`, centred.
    void setTopImg(tw::Node* node);
    tw::Node* getTopImg() const { return topImg_.get(); }
    /// Adds `node` centred as a child without remembering it.
    void addTopImg(tw::Node* node);

    /// The hit box: the bounding box in the parent's space plus the adjustment.
    tw::Rect addBoundingBox() const;
    bool isPressed() const { return pressed_; }
    bool isFrameNames() const { return frames_; }
    /// The image names given at init, null when not given.
    tw::BoxedString* getNormalImageName() const { return normalName_.get(); }
    tw::BoxedString* getPressedImageName() const { return pressedName_.get(); }
    tw::BoxedString* getDisabledImageName() const { return disabledName_.get(); }

    // The text form needs the engine's system-font label.
    /// Creates a system-font label of that text, font name and point size and holds it as above.
    void setBtnName(const std::string& text, const std::string& font, float size);

protected:
    /// Field defaults (run by the constructor).
    void initMember();
    /// Whether a touch at `world` hits the button (parent, hit box, touch rect, visibility).
    bool hitTest(const tw::Point& world);
    /// Shows an image by name (frame or file); false when it is missing.
    bool showImage(const tw::BoxedString* name);
    void setLabelOpacity(uint8_t opacity);
    /// Centre of the button in its own coordinates, where label and top image go.
    tw::Point centre() const;

    int id_;
    int priority_;
    const void* target_;
    std::function<void(BaseButton*)> callback_;
    bool frames_;
    tw::Rect touchRect_;
    float dx_, dy_, dw_, dh_;
    float toleranceX_, toleranceY_;
    tw::RefPtr<tw::BoxedString> normalName_;
    tw::RefPtr<tw::BoxedString> pressedName_;
    tw::RefPtr<tw::BoxedString> disabledName_;
    tw::RefPtr<tw::Node> label_;
    tw::RefPtr<tw::Node> topImg_;
    bool pressed_;
    bool touchEnabled_;
    bool playDefaultEffect_;
    tw::Point touchStart_;
    _ButtonTouchWay touchWay_;
    float coolingTime_;
};
