/*
 * Opens the C math library through engine::SharedLibrary and calls a function bound from it, then
 * checks that failures come back as results and an error text.
 */
#include <gtest/gtest.h>

#include "engine/platform/SharedLibrary.h"

namespace {

TEST(SharedLibrary, BindsTheFunctionsOfALibraryItOpens) {
    engine::SharedLibrary lib("libm.so.6");
    ASSERT_TRUE(lib.loaded()) << lib.error();
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(lib.Bind(cosine, "cos")) << lib.error();
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(SharedLibrary, AMissingLibraryOrFunctionIsReportedNotCalled) {
    engine::SharedLibrary missing("libsupermarket-no-such-library.so.1");
    EXPECT_FALSE(missing.loaded());
    EXPECT_NE(missing.error().find("libsupermarket-no-such-library.so.1"), std::string::npos) << missing.error();
    // Starts at a non-null address, so the null check below proves that a failed Bind clears the
    // pointer rather than leaving it alone.
    void (*fn)() = reinterpret_cast<void (*)()>(1);
    EXPECT_FALSE(missing.Bind(fn, "cos"));
    EXPECT_EQ(fn, nullptr);

    engine::SharedLibrary lib("libm.so.6");
    ASSERT_TRUE(lib.loaded()) << lib.error();
    EXPECT_FALSE(lib.Bind(fn, "supermarket_no_such_function"));
    EXPECT_EQ(fn, nullptr);
    EXPECT_NE(lib.error().find("supermarket_no_such_function"), std::string::npos) << lib.error();
}

}  // namespace
