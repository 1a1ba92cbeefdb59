// The in-memory table: navigation, editing, field kinds and values.
#include "tables/table.h"

#include "tables/table_record.h"
#include "tables_fixture.h"

namespace zorw::tabletest {
namespace {

// Rebuilds the table with one single-character field and a record for each letter. Clearing the
// definitions first lets a test call it again on the same table; an empty string gives a table
// with no records.
CdsTable& Letters(CdsTable& t, const std::string& letters) {
  t.ClearFieldDefs();
  t.AddFieldDef("L", FieldKind::Text, 1);
  // EXPECT is used because ASSERT can't be used in a function that returns a value.
  EXPECT_TRUE(t.CreateDataSet());
  for (char c : letters) {
    t.Append();
    t.SetString(1, std::string(1, c));
    t.Post();
  }
  return t;
}

// Joins the letters in record order. It moves the table and leaves it at the end, so a test that
// needs a certain record must set it again afterwards.
std::string Walk(CdsTable& t) {
  std::string s;
  // Eof turns true only when Next tries to pass the last record, not on reaching it; otherwise the
  // last letter would be lost.
  for (t.First(); !t.Eof(); t.Next()) s += t.AsString(1);
  return s;
}

TEST(TableTest, NavigationEndsAndRecordNumbers) {
  CdsTable t;
  Letters(t, "");
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.RecNo(), 0);
  // MoveBy returns the distance really moved, with its sign, which is 0 in an empty table.
  EXPECT_EQ(t.MoveBy(5), 0);

  Letters(t, "abcde");
  EXPECT_EQ(t.RecordCount(), 5);
  t.First();
  EXPECT_TRUE(t.Bof());
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(t.RecNo(), 1);
  t.Next();
  EXPECT_EQ(t.AsString(1), "b");
  EXPECT_EQ(t.MoveBy(2), 2);
  EXPECT_EQ(t.AsString(1), "d");
  // From record 4 of 5 only one step is left; the table stays on the last record and Eof is set.
  EXPECT_EQ(t.MoveBy(10), 1);
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RecNo(), 5);
  // Going back from record 5 stops at record 1, so the result is -4.
  EXPECT_EQ(t.MoveBy(-10), -4);
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.RecNo(), 1);
  // Last sets Eof at once, unlike a Next that merely arrives at the last record; Prior clears it
  // again.
  t.Last();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.AsString(1), "e");
  t.Prior();
  EXPECT_EQ(t.AsString(1), "d");
  EXPECT_FALSE(t.Eof());
  // A record number past the end is brought down to the last record.
  t.SetRecNo(99);
  EXPECT_EQ(t.RecNo(), 5);
  t.Next();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.AsString(1), "e");
}

TEST(TableTest, AppendInsertEditDeleteCancel) {
  CdsTable t;
  Letters(t, "ace");
  t.SetRecNo(2);
  // The new record goes before the current one: b becomes record 2 and c moves to 3.
  t.Insert();
  t.SetString(1, "b");
  t.Post();
  EXPECT_EQ(t.RecNo(), 2);
  EXPECT_EQ(Walk(t), "abce");

  t.SetRecNo(4);
  t.Edit();
  t.SetString(1, "x");
  // Cancel puts back the values from before Edit, so e returns.
  t.Cancel();
  EXPECT_EQ(t.AsString(1), "e");
  t.Edit();
  t.SetString(1, "E");
  t.Post();
  EXPECT_EQ(Walk(t), "abcE");

  t.SetRecNo(1);
  // After a delete the following record becomes current; when the last one is deleted, the one
  // before it does.
  t.Delete();
  EXPECT_EQ(t.AsString(1), "b");
  t.Last();
  t.Delete();
  EXPECT_EQ(t.AsString(1), "c");
  EXPECT_EQ(Walk(t), "bc");

  // Setting a field in browse state edits the current record; moving posts it.
  t.First();
  t.SetString(1, "B");
  t.Next();
  EXPECT_EQ(Walk(t), "Bc");
  t.Append();
  t.SetString(1, "z");
  // The appended record is not posted yet, so Delete drops just that one and the stored records
  // stay.
  t.Delete();
  EXPECT_EQ(Walk(t), "Bc");
  t.EmptyDataSet();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(t.Modified());
}

TEST(TableTest, ValuesOfEveryKind) {
  CdsTable t;
  t.AddFieldDef("T", FieldKind::Text, 4);
  t.AddFieldDef("M", FieldKind::Memo, 10);
  t.AddFieldDef("R", FieldKind::Real, 0);
  t.AddFieldDef("I", FieldKind::Integer, 0);
  t.AddFieldDef("S", FieldKind::SmallInt, 0);
  t.AddFieldDef("W", FieldKind::Word, 0);
  t.AddFieldDef("B", FieldKind::Boolean, 0);
  t.AddFieldDef("D", FieldKind::Date, 0);
  ASSERT_TRUE(t.CreateDataSet());
  EXPECT_EQ(t.Field(2).size, 10);
  EXPECT_EQ(t.Field(3).size, 0);
  t.Append();
  struct Case {
    int field;
    std::string in;
    bool ok;
    std::string out;
  } cases[] = {
      {1, " ab cdef", true, " ab "},
      {2, std::string(300, 'm'), true, std::string(300, 'm')},
      {3, "0.1", true, "0.1"},
      {3, "-12,5", true, "-12.5"},
      {3, "1e400", false, "-12.5"},
      {3, "abc", false, "-12.5"},
      {4, "-2147483648", true, "-2147483648"},
      {4, "2147483648", false, "-2147483648"},
      {5, "-32768", true, "-32768"},
      {5, "40000", false, "-32768"},
      {6, "65535", true, "65535"},
      {6, "-1", false, "65535"},
      {7, "True", true, "1"},
      {7, "0", true, "0"},
      {7, "maybe", false, "0"},
      {8, "29.02.2020", true, "29.02.2020"},
      {8, "2021-12-31", true, "31.12.2021"},
      {8, "29.02.2021", false, "31.12.2021"},
      {8, "", true, ""},
  };
  // The cases run in order on one unposted record, so a refused value must leave the result of the
  // case before it: 1e400 is refused and -12.5 stays. Text is cut to its size of 4 with spaces
  // kept, while a memo of 300 characters passes its size of 10 whole.
  for (const Case& c : cases) {
    EXPECT_EQ(t.SetString(c.field, c.in), c.ok) << c.field << " " << c.in;
    EXPECT_EQ(t.AsString(c.field), c.out) << c.field << " " << c.in;
  }
  t.Post();
  EXPECT_DOUBLE_EQ(t.AsFloat(3), -12.5);
  EXPECT_EQ(t.AsInteger(5), -32768);
  // An empty text is accepted for a date and makes the field null.
  EXPECT_TRUE(t.IsNull(8));
  EXPECT_EQ(t.TextView(1), " ab ");
  // The view gives the characters of a text field; for a real field it is empty even though a
  // value is set.
  EXPECT_EQ(t.TextView(3), "");
  // Numbers out of range are brought to the nearest limit here, whereas SetString refuses them.
  t.SetInteger(5, 100000);
  EXPECT_EQ(t.AsInteger(5), 32767);
  // A fraction is rounded, not cut off, on its way into an integer field.
  t.SetFloat(4, 2.6);
  EXPECT_EQ(t.AsInteger(4), 3);
  // Dates as integers are read as year, month, day; 30 February does not exist, so the field stays
  // empty.
  t.SetInteger(8, 20210230);
  EXPECT_EQ(t.AsString(8), "");
  t.SetInteger(8, 20210228);
  EXPECT_EQ(t.AsString(8), "28.02.2021");
  t.SetNull(1);
  t.Post();
  EXPECT_TRUE(t.IsNull(1));
  // Field names are found regardless of case, and 0 means no such field.
  EXPECT_EQ(t.FieldNo("r"), 3);
  EXPECT_EQ(t.FieldNo("none"), 0);
  // Field numbers outside the table are harmless: setting returns false and reading gives an empty
  // text.
  EXPECT_EQ(t.SetString(9, "x"), false);
  EXPECT_EQ(t.AsString(0), "");
}

TEST(TableTest, RecordMeasureFollowsTheKinds) {
  struct Case {
    FieldKind kind;
    int size, measure;
  } cases[] = {{FieldKind::Text, 7, 7},    {FieldKind::Memo, 30, 30}, {FieldKind::Real, 0, 8},
               {FieldKind::Integer, 0, 4}, {FieldKind::Date, 0, 4},   {FieldKind::SmallInt, 0, 2},
               {FieldKind::Word, 0, 2},    {FieldKind::Boolean, 0, 1}};
  // Text and memo fields measure their declared size; the other kinds have a fixed measure
  // whatever the size says.
  for (const Case& c : cases) EXPECT_EQ(FieldMeasure(FieldDef{"x", c.kind, c.size, false}), c.measure);
}

TEST(TableRecordTest, CellsKeepTheirBytesAcrossReplacement) {
  std::string rec = record::Empty(3);
  // Cells are filled out of order and with different lengths, so each replacement has to keep the
  // others intact.
  record::SetCell(rec, 2, std::string(200, 'x'));
  // The explicit length 3 keeps the zero byte; without it the string would end after a.
  record::SetCell(rec, 1, std::string("a\0b", 3));
  record::SetCell(rec, 3, "z");
  EXPECT_EQ(record::Cell(rec, 1), std::string_view("a\0b", 3));
  EXPECT_EQ(record::Cell(rec, 2), std::string(200, 'x'));
  EXPECT_EQ(record::Cell(rec, 3), "z");
  // Shrinking the middle cell from 200 bytes to none shifts the one behind it, which must still
  // read z.
  record::SetCell(rec, 2, "");
  EXPECT_EQ(record::Cell(rec, 2), "");
  EXPECT_EQ(record::Cell(rec, 3), "z");
  // A cell number past the last one reads as empty.
  EXPECT_EQ(record::Cell(rec, 4), "");
  // Two bytes of overhead at most per short value: a movement row of 26 fields stays compact.
  std::string row;
  // Ten characters take 11 bytes with their overhead, so 26 fields make 286.
  for (int i = 0; i < 26; ++i) record::AppendCell(row, std::string(10, 'v'));
  EXPECT_EQ(row.size(), 26u * 11u);
}

}  // namespace
}  // namespace zorw::tabletest
