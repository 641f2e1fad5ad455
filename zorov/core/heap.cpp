#include "zorov/core/heap.h"

#include <cstdlib>
#include <cstring>

void* sig_db_malloc(std::size_t size)
{
    return std::calloc(1, size == 0 ? 1 : size);
}

void sig_db_mfree(void* block)
{
    std::free(block);
}

void* zero_alloc(std::size_t size)
{
    return sig_db_malloc(size);
}

char* sig_db_strndup(const char* text, std::size_t length)
{
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char* sig_db_strdup(const char* text)
{
    if (!text)
        return nullptr;
    return sig_db_strndup(text, std::strlen(text));
}
