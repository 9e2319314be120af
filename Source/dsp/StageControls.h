#pragma once

/** What a stage's knobs mean depends on its type (the type table's captions name them): the
    first is a size, time or rate, the second its character, the third (fillings only) a
    feedback, width or tone. All are 0 to 1; amount crossfades from the dry signal to the wet. */
struct BreadControls
{
    float first = 0.5f, second = 0.5f, amount = 0.5f;

    bool operator== (const BreadControls& other) const noexcept
    {
        return first == other.first && second == other.second && amount == other.amount;
    }
};

struct FillingControls
{
    float first = 0.5f, second = 0.5f, third = 0.5f, amount = 0.5f;

    bool operator== (const FillingControls& other) const noexcept
    {
        return first == other.first && second == other.second && third == other.third && amount == other.amount;
    }
};
