#include "site/ClassicAddress.h"

#include "SiteEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(NormaliseClassicAddress, Rules) {
    SiteEnvironment environment; // the photo site's own hosts
    environment.setMainHost({});
    environment.setAltHost({});
    environment.set("NORVALE_SITE_LABEL", {});
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        // R2: a member sub-host on the second host
        {"http://member.x.yupoo.com/", "http://x.yupoo.com/photos/member/albums/"},
        {"http://member.x.yupoo.com/albums/page3/", "http://x.yupoo.com/photos/member/albums/"},
        // R3: the second host itself
        {"http://x.yupoo.com/photos/member/albums/page2/", "http://x.yupoo.com/photos/member/albums/"},
        {"http://x.yupoo.com/photos/member/", "http://x.yupoo.com/photos/member/"},
        // R3 and R4 cut at the first "page" anywhere, also inside a member name
        {"http://x.yupoo.com/photos/mypages/albums/", "http://x.yupoo.com/photos/my"},
        // R1 then R4
        {"http://www.yupoo.com/photos/member/collections/123/",
         "http://www.yupoo.com/photos/member/albums/123/"},
        {"http://www.yupoo.com/photos/member/albums/page7/", "http://www.yupoo.com/photos/member/albums/"},
        // R5: a member sub-host on the main domain
        {"http://member.yupoo.com/", "http://www.yupoo.com/photos/member/albums/"},
        // R2 needs the ".host" text at position 1 or later
        {".x.yupoo.com/a http://member.yupoo.com/", "http://www.yupoo.com/photos/member/albums/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseClassicAddress(c.in), c.out) << c.in;
}

TEST(NormaliseClassicAddress, HostsFromConfiguration) {
    SiteEnvironment environment;
    environment.setMainHost("127.0.0.1:8080");
    EXPECT_EQ(NormaliseClassicAddress("http://127.0.0.1:8080/photos/demo/albums/page2/"),
              "http://127.0.0.1:8080/photos/demo/albums/");
}

} // namespace
