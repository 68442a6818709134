// The reporter program's boxes and the upload a loopback server receives.

#include "framework/app/CrashReporterFlow.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/CrashMessage.h"
#include "framework/app/CrashUpload.h"
#include "tests/engine/net/ScriptedServer.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempDir.h"

namespace
{

using Tern::CrashMessage;
using Tern::CrashReporterFlow;

// Fills in what the tests share. hasApp and host are parameters because together they decide
// whether the first box offers to send the report.
CrashMessage Message(bool hasApp, const std::string& host)
{
    CrashMessage message;
    message.mHasApp = hasApp;
    message.mSubmitHost = host;
    message.mProductName = "Kestrova";
    message.mProductVersion = "1.0";
    message.mErrorTitle = "Exception at 0001:00000010";
    message.mErrorText = "Exception: Access Violation";
    return message;
}

// Each box as "caption: buttons".
std::vector<std::string> BoxesShown(const Platform::ScriptedMessageBox& boxes)
{
    std::vector<std::string> shown;
    for (const auto& call : boxes.GetCalls())
    {
        // The buttons are the last line of the box's text. Without a line break rfind gives npos,
        // and npos + 1 wraps to 0, so the whole text is taken.
        shown.push_back(call.caption + ": " + call.text.substr(call.text.rfind('\n') + 1));
    }
    return shown;
}

// Collects the part names in the order they stand in the body. Each search resumes behind the key
// just found, so no part is counted twice and the loop ends when no key is left.
std::vector<std::string> PartNames(const std::string& body)
{
    std::vector<std::string> names;
    const std::string key = "Content-Disposition: form-data; name=\"";
    for (size_t at = body.find(key); at != std::string::npos; at = body.find(key, at))
    {
        at += key.size();
        names.push_back(body.substr(at, body.find('"', at) - at));
    }
    return names;
}

TEST(CrashReporterFlow, TheBoxesFollowTheAnswersAndWhatTheReportAllows)
{
    // Nothing accepts connections on this port, so every attempt to send ends in the "Connection
    // Failed" box.
    const std::string refused = "127.0.0.1:" + std::to_string(ScriptedServer::RefusedPort());
    const std::string fatal = "Fatal Error!: [Send Report] [Close Now]";
    const std::string details = "Error Details: [Continue] [Abort]";
    const std::string failed = "Connection Failed: [Retry] [Cancel]";
    struct Case
    {
        const char* what;
        bool hasApp;
        std::string host;
        std::vector<int> answers;
        std::vector<std::string> boxes;
    };
    // An answer is the index of a button, 0 for the left one. In the last case 0, 0, 0, 1 means
    // send, continue, retry, cancel, which shows four boxes. The first two cases queue no answer,
    // as their box has a single button.
    const Case cases[] = {
        {"no submit host", true, "", {}, {"Fatal Error!: [Close Now]"}},
        {"no application", false, refused, {}, {"Fatal Error!: [Close Now]"}},
        {"closed at once", true, refused, {1}, {fatal}},
        {"aborted in the details", true, refused, {0, 1}, {fatal, details}},
        {"retried once, then cancelled", true, refused, {0, 0, 0, 1}, {fatal, details, failed, failed}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that neither calls nor answers carry over to the next.
        Platform::ScriptedMessageBox boxes;
        for (const int answer : c.answers)
        {
            boxes.QueueAnswer(answer);
        }
        const CrashMessage message = Message(c.hasApp, c.host);
        CrashReporterFlow flow(message);
        // False in every case, since none of them gets a report delivered.
        EXPECT_FALSE(flow.Run());
        EXPECT_EQ(BoxesShown(boxes), c.boxes);
    }
}

TEST(CrashReporterFlow, TheServerGetsThePartsInOrderWithTheDemo)
{
    TempDir folder;
    // The length is given because the data holds a zero byte; without it the string would end
    // after "DEMO".
    const std::string demo = std::string("DEMO\0\x01\x02", 7);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // flow reads it.
    std::ofstream(folder.File("rec.dmo"), std::ios::binary) << demo;
    ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok(""));
    CrashMessage message = Message(true, "127.0.0.1:" + std::to_string(server.Port()));
    // Set in reverse order on purpose: the fields are expected sorted by name and ahead of the
    // fixed parts.
    message.mFields["zeta"] = "last";
    message.mFields["alpha"] = "first";
    message.mHasAttachment = true;
    message.mAttachmentPath = folder.File("rec.dmo");
    Platform::ScriptedMessageBox boxes;
    boxes.QueueAnswer(0);
    boxes.QueueAnswer(0);

    CrashReporterFlow flow(message);
    ASSERT_TRUE(flow.Run());

    const std::string request = server.Request();
    const size_t headEnd = request.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    // Keeps the line end of the last header, so each header can be searched for with "\r\n" on
    // both sides. The body starts after all four characters of the separator.
    const std::string head = request.substr(0, headEnd + 2);
    const std::string body = request.substr(headEnd + 4);
    EXPECT_EQ(head.substr(0, 32), "POST /zivuza_error.php HTTP/1.1\r");
    EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nHost: " + message.mSubmitHost + "\r\n"), std::string::npos);
    EXPECT_EQ(PartNames(body), (std::vector<std::string>{"alpha", "zeta", "prod", "version", "usertext",
                                                         "errortitle", "errortext", "demofile"}));
    // The part carries a fixed file name, not the local "rec.dmo", and the demo's zero byte has to
    // arrive unchanged.
    EXPECT_NE(
        body.find(
            "name=\"demofile\"; filename=\"zadidu.dmo\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
            demo + "\r\n"),
        std::string::npos);
    // The user typed nothing, so the part is present but empty: the blank line after its header is
    // followed directly by the line end.
    EXPECT_NE(body.find("name=\"usertext\"\r\n\r\n\r\n"), std::string::npos);
    const std::string closing = "--" + std::string(Tern::CrashUpload::kBoundary) + "--\r\n";
    EXPECT_EQ(body.substr(body.size() - closing.size()), closing);
}

TEST(CrashMessage, DecodesWhatItEncodesAndRefusesACutMessage)
{
    CrashMessage sent = Message(true, "host:1");
    // The 13 characters include a zero byte, which an encoding that ended strings at zero would
    // cut to "line".
    sent.mErrorText = std::string("line\0with nul", 13);
    sent.mHasAttachment = true;
    sent.mAttachmentPath = "/tmp/a.dmo";
    sent.mFields["name"] = "value";
    const std::string bytes = sent.Encode();

    CrashMessage got;
    ASSERT_TRUE(got.Decode(bytes));
    EXPECT_TRUE(got.mHasApp);
    EXPECT_EQ(got.mSubmitHost, "host:1");
    EXPECT_EQ(got.mErrorText, sent.mErrorText);
    EXPECT_EQ(got.mAttachmentPath, "/tmp/a.dmo");
    EXPECT_EQ(got.mFields, sent.mFields);

    CrashMessage cut;
    // A single missing byte is enough for the whole message to be refused.
    EXPECT_FALSE(cut.Decode(bytes.substr(0, bytes.size() - 1)));
}

} // namespace
