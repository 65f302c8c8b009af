#!/usr/bin/python3
"""The statistics generator's own checks: table columns keep two spaces between
them, counts are written 1,318, and only a dupe repeats a title."""
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "stats"))
import make_pages as mp  # noqa: E402


def row(date, group, title, reason="", platform="VEXEL 64"):
    status = "NUKED" if reason else "OK"
    return mp.Row(date, date[:7], group, platform, "GAME", status, reason, 1, title)


class ColumnGaps(unittest.TestCase):
    def test_values_that_fill_or_overflow_their_column_stop_the_run(self):
        cases = [
            ("   %-27s %-13s", ("Twenty-five characters ok", "VEXEL 64"), None),
            ("   %-27s %-13s", ("A title of twenty-six char", "VEXEL 64"), None),
            ("   %-27s %-13s", ("A title of twenty-seven chr", "VEXEL 64"), "1 space"),
            ("   %-27s %-13s", ("A title of twenty-eight char", "VEXEL 64"), "1 space"),
            ("  %-11s %s", ("TRANSLATION", "NUKED DUPE"), "1 space"),
            ("  %-23s %5s", ("Quiet Ferret Syndicate", "1,318"), None),
            ("  %-22s %6s", ("Quiet Ferret Syndicate", "1,318"), None),
            ("  %-22s %5s", ("Quiet Ferret Syndicate", "1,318"), "1 space"),
            ("  %-22s%5s", ("Quiet Ferret Syndicate", "1,318"), "0 spaces"),
            ("  %s %s  %-5s", ("05", "DEC", "x"), None),          # fields without width: one column
            ("  %5.1f%%  %s", (12.5, "x"), None),
        ]
        for template, values, error in cases:
            with self.subTest(template=template, values=values):
                if error is None:
                    self.assertEqual(mp.cols(template, *values), template % values)
                else:
                    with self.assertRaisesRegex(mp.Fail, error):
                        mp.cols(template, *values)

    def test_a_wrong_number_of_values_is_reported(self):
        with self.assertRaisesRegex(mp.Fail, "more fields than the 1 values"):
            mp.cols("%-5s %5s", "x")


class NumberFormat(unittest.TestCase):
    def test_counts_of_a_thousand_and_more_carry_separators(self):
        good = ["  all 46 groups  1,318   47  4,691", " March 1999, issue 4",
                " Turbo Racer 2000", " 12,345,678 points", " 999 releases", " 3.5%"]
        mp.check_number_format({2: good})
        for bad, error in [("  all 46 groups  1318   47  4691", "1318 is written without"),
                           ("  12345 points", "12345 is written without"),
                           ("  1,31 points", "1,31 is not grouped"),
                           ("  1,3180 points", "not grouped")]:
            with self.subTest(line=bad), self.assertRaisesRegex(mp.Fail, error):
                mp.check_number_format({2: good + [bad]})


class RepeatedTitles(unittest.TestCase):
    def test_only_a_dupe_repeats_a_title(self):
        rows = [row("1999-03-01", "Mothlight", "Frozen Harbour"),
                row("1999-03-02", "Marrow", "Return to Thule"),
                row("1999-03-05", "Kiln", "Frozen Harbour", reason="DUPE")]
        mp.check_titles(rows)
        for twin in ("Return to Thule", "RETURN TO THULE"):
            with self.subTest(title=twin), self.assertRaisesRegex(mp.Fail, "used twice, by Marrow"):
                mp.check_titles(rows + [row("1999-03-09", "Gloam", twin)])


if __name__ == "__main__":
    unittest.main()
