/*
 * Builds lists of frame names numbered from 0 and turns such a list into an animation; a count of
 * zero or less gives an empty list.
 */
#include "board/FrameNames.h"

#include "data/StrExt.h"
#include "engine/base/Boxed.h"
#include "widgets/AnimationHelper.h"

tw::ObjectArray* FrameNames::numbered(const char* format, int count) {
    tw::ObjectArray* names = tw::ObjectArray::create();
    for (int i = 0; i < count; ++i)
        names->addObject(tw::BoxedString::create(StrExt::stringWithFormat(format, i)));
    return names;
}

tw::Animation* FrameNames::animation(const char* format, int count, float delay) {
    return AnimationHelper::createWithFrameArray(numbered(format, count), delay);
}
