// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
//! Layouts as kolt's viewer makes them: wide and multi-byte characters in
//! columns and in bytes of the line, and a cross-reference broken over two
//! lines.

use kolt_help::HelpFile;

fn help_file(name: &str) -> HelpFile {
    let folder = std::env::var("KOLT_BINDING_EXPECTED").unwrap();
    HelpFile::open(format!("{}/{}", folder, name)).unwrap()
}

#[test]
fn wide_and_multibyte_characters_take_their_columns_and_bytes() {
    let help = help_file("wide.hlp");
    let topic = help.topic(5).unwrap();
    let layout = topic.layout(40).unwrap();
    assert_eq!(layout.lines(), ["\u{65e5}\u{672c} \u{6f22}\u{5b57} and caf\u{e9} na\u{ef}ve."]);
    let spans: Vec<(usize, usize, usize, usize)> = layout
        .cross_references()
        .iter()
        .map(|r| (r.spans[0].first_column, r.spans[0].end_column, r.spans[0].first_byte, r.spans[0].end_byte))
        .collect();
    assert_eq!(spans, [(5, 9, 7, 13), (19, 24, 24, 30)]);
    let shown: Vec<String> = layout.cross_references().iter().map(|r| layout.shown(r)).collect();
    assert_eq!(shown, ["\u{6f22}\u{5b57}", "na\u{ef}ve"]);
    // Narrower than the wide word: it is broken where it reaches the edge.
    assert_eq!(topic.layout(3).unwrap().lines()[..3], ["\u{65e5}", "\u{672c}", "\u{6f22}"]);
}

#[test]
fn a_cross_reference_past_the_edge_shows_on_two_lines() {
    let help = help_file("showcase.hlp");
    let topic = help.topic(20).unwrap();
    let layout = topic.layout(30).unwrap();
    assert_eq!(layout.width(), 30);
    assert_eq!(layout.lines()[0], "Welcome. See the details,");
    let cascade = &layout.cross_references()[3];
    assert_eq!((cascade.index, cascade.target), (3, Some(65313)));
    assert_eq!(cascade.spans.len(), 2);
    assert_eq!((cascade.spans[1].first_column, cascade.spans[1].end_column), (0, 1));
    assert_eq!(layout.shown(cascade), "Cascade");
    let references = topic.cross_references();
    assert_eq!(references[0].shown(), Some(&b"the\xffdetails"[..]));
    assert_eq!(references[1].target(), None);
}
