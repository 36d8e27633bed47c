/*
 * Scans a text once for an 'e' that follows a mantissa digit and, where the exponent behind it is
 * too long, copies the text up to its digits and puts nines in their place.
 */
#include "presets/number_text.h"

namespace zentrove
{
namespace
{
    constexpr int maxExponentDigits = 9;

    bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }
} // namespace

juce::String withBoundedExponents (const juce::String& text)
{
    juce::String result;
    auto rest = text.getCharPointer();
    auto copiedUpTo = rest;
    auto afterMantissaDigit = false;

    while (! rest.isEmpty())
    {
        const auto c = *rest;

        if ((c == 'e' || c == 'E') && afterMantissaDigit)
        {
            auto digits = rest + 1;
            if (*digits == '+' || *digits == '-')
                ++digits;

            auto significant = digits;
            while (*significant == '0')
                ++significant;

            auto end = significant;
            while (isDigit (*end))
                ++end;

            // Leading zeros do not count towards the length but are dropped with the rest:
            // "1e-0012345678901" has eleven significant digits and becomes "1e-999999999", with
            // its sign kept.
            if (significant.lengthUpTo (end) > static_cast<size_t> (maxExponentDigits))
            {
                result += juce::String (copiedUpTo, digits);
                result += juce::String::repeatedString ("9", maxExponentDigits);
                copiedUpTo = end;
            }

            rest = end;
            afterMantissaDigit = false;
            continue;
        }

        // A point keeps the state only after a digit, so "1.e5" has an exponent and ".e5" has
        // none.
        afterMantissaDigit = isDigit (c) || (c == '.' && afterMantissaDigit);
        ++rest;
    }

    if (copiedUpTo == text.getCharPointer())
        return text;

    return result + juce::String (copiedUpTo);
}
} // namespace zentrove
