// A stored value of an in-memory row when the copy of its text or bytes cannot be allocated:
// the cell must end up null, never holding a pointer it does not own. The allocation failure
// is injected by this program's own operator new.

#include "platform/sql/cell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_failNextAllocation = false;
}

void* operator new(std::size_t size)
{
    if (t_failNextAllocation) {
        t_failNextAllocation = false;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using sql::Cell;

TEST(CellTest, StaysNullWhenItsCopyCannotBeAllocated)
{
    const struct {
        const char* name;
        QVariant value;
    } cases[] = {
        {"text", QVariant(QStringLiteral("Ahmad"))},
        {"bytes", QVariant(QByteArray("\x01\x02", 2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cell assigned(QVariant(QStringLiteral("before")));
        t_failNextAllocation = true;
        EXPECT_THROW(assigned.assign(c.value), std::bad_alloc);
        EXPECT_TRUE(assigned.isNull());

        const Cell source(c.value);
        Cell copied(QVariant(QStringLiteral("before")));
        t_failNextAllocation = true;
        EXPECT_THROW(copied = source, std::bad_alloc);
        EXPECT_TRUE(copied.isNull());
        // Both live on and are destroyed once each: a second free would abort the program here.
        copied = source;
        EXPECT_EQ(copied.toVariant(), c.value);
    }
}

} // namespace
