#include "editor/editor_info.h"

namespace zentrove
{
void Zentrove_EditorInfo::setScale (float newScale)
{
    // Written so that a value that is not a number fails the first test.
    if (! (newScale >= minScale))
        scale = minScale;
    else if (newScale > maxScale)
        scale = maxScale;
    else
        scale = newScale;

    // Products in single precision, truncated: five steps down from 2.0 give 515 x 425.
    const auto width = static_cast<int> (static_cast<float> (baseWidth) * scale);
    const auto height = static_cast<int> (static_cast<float> (baseHeight) * scale);

    editor->setVisible (false);
    editor->setBounds (editor->getX(), editor->getY(), width, height);
    editor->setVisible (true);
}
} // namespace zentrove
