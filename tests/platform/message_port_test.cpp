/*
 * Checks the ports through which the program shows messages, asks questions and ends. ScriptedPort
 * records each call and takes its answers from a queue, while ConsolePort prints to a stream and
 * answers from presets. Port() returns the one in use, and ScopedPort swaps it for the length of a
 * block. On both ports EndProgram throws ProgramEnded with the exit code, so the tests can catch
 * it.
 */
#include "platform/message_port.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/console_port.h"
#include "platform/scripted_port.h"

namespace zorw {
namespace {

using Kind = RecordedMessage::Kind;

TEST(ScriptedPort, RecordsEverythingAndAnswersFromTheScript) {
  ScriptedPort port;
  // Only questions use up answers; the box shown next takes none.
  port.Script({Answer::Yes, Answer::Cancel, Answer::No});
  port.ShowBox("Soubor:\r\r\"x\"", "Pozor", BoxIcon::Warning);
  EXPECT_TRUE(port.AskYesNo("Opakovat ?", ""));
  EXPECT_EQ(port.AskYesNoCancel("Halt ?", "Ano=True, Ne=False, Storno=Halt"), Answer::Cancel);
  EXPECT_FALSE(port.AskYesNo("Dalsi ?", ""));
  // An empty script answers with the fallback.
  EXPECT_FALSE(port.AskYesNo("Fallback ?", ""));
  port.SetFallback(Answer::Yes);
  EXPECT_EQ(port.AskYesNoCancel("Fallback 2 ?", ""), Answer::Yes);

  try {
    port.EndProgram(3);
    ADD_FAILURE() << "EndProgram returned";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.code(), 3);
  }

  const auto& m = port.messages();
  // One box, five questions and the end of the program; questions answered by the fallback are
  // recorded too.
  ASSERT_EQ(m.size(), 7u);
  EXPECT_EQ(m[0].kind, Kind::Box);
  EXPECT_EQ(m[0].caption, "Pozor");
  EXPECT_EQ(m[0].icon, BoxIcon::Warning);
  EXPECT_EQ(m[1].kind, Kind::YesNo);
  EXPECT_EQ(m[2].kind, Kind::YesNoCancel);
  EXPECT_EQ(m[2].caption, "Ano=True, Ne=False, Storno=Halt");
  EXPECT_EQ(m[6].kind, Kind::End);
  EXPECT_EQ(port.texts()[1], "Opakovat ?");
  EXPECT_TRUE(port.Saw("\"x\""));
  EXPECT_FALSE(port.Saw("nikde"));
  port.Clear();
  EXPECT_TRUE(port.messages().empty());
}

TEST(MessagePort, DefaultIsAConsolePortAnsweringNoAndScopedPortRestoresIt) {
  MessagePort& standard = Port();
  EXPECT_NE(dynamic_cast<ConsolePort*>(&standard), nullptr);
  {
    ScriptedPort scripted;
    // Declared after scripted, so it is destroyed first and the old port is back before scripted
    // goes away.
    ScopedPort scope(scripted);
    EXPECT_EQ(&Port(), &scripted);
  }
  EXPECT_EQ(&Port(), &standard);
  EXPECT_FALSE(Port().AskYesNo("Test: the default port answers no", ""));
}

TEST(ConsolePort, PrintsUtf8WithLineBreaksAndAnswersFromPresets) {
  std::ostringstream err;
  ConsolePort port(err);
  // A lone \r and the pair \r\n each count as one line break, and the Windows-1250 bytes C8 and FD
  // come out as UTF-8.
  port.ShowBox("Soubor:\r\r\"\xC8\x65sk\xFD\"\r\n     - nebyl nalezen !", "Chyba", BoxIcon::Warning);
  EXPECT_NE(err.str().find("Chyba\n"), std::string::npos);
  EXPECT_NE(err.str().find("Soubor:\n\n\"Český\"\n     - nebyl nalezen !\n"), std::string::npos);
  EXPECT_EQ(err.str().find('\r'), std::string::npos);

  EXPECT_FALSE(port.AskYesNo("Smazat ?", ""));
  EXPECT_EQ(port.AskYesNoCancel("Halt ?", ""), Answer::No);
  port.SetConfirmation(true);
  EXPECT_TRUE(port.AskYesNo("Provest ?", ""));
  // Turned off first, so that the next yes can come only from the default answer.
  port.SetConfirmation(false);
  port.SetDefaultAnswer(true);
  EXPECT_TRUE(port.AskYesNo("Jina ?", ""));
  EXPECT_EQ(port.AskYesNoCancel("Halt ?", ""), Answer::Yes);

  try {
    port.EndProgram(99);
    ADD_FAILURE() << "EndProgram returned";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.code(), 99);
  }
}

TEST(ConsolePort, ARetryQuestionAnsweredYesTooOftenCountsAsNo) {
  std::ostringstream err;
  ConsolePort port(err);
  port.SetDefaultAnswer(true);
  port.SetRetryLimit(3);
  const std::string retry = "Chceme opakovat pokus o zalozeni Souboru ?";
  // With a limit of 3, the first three identical questions get yes and the fourth gets no.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(port.AskYesNo(retry, "")) << i;
  EXPECT_FALSE(port.AskYesNo(retry, ""));
  // Another question starts a new count.
  EXPECT_TRUE(port.AskYesNo("Jina otazka ?", ""));
  EXPECT_TRUE(port.AskYesNo(retry, ""));
}

}  // namespace
}  // namespace zorw
