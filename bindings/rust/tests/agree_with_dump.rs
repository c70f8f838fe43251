// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
//! Every help file of KOLT_BINDING_EXPECTED read through the crate, from
//! its path and from its bytes, against what kolt-dump --json says of it
//! (FILE.expected, written from the dump).

use std::fmt::Write;
use std::fs;
use std::path::PathBuf;

use kolt_help::HelpFile;

fn hex(bytes: &[u8]) -> String {
    bytes.iter().map(|b| format!("{:02x}", b)).collect()
}

fn describe(help: &HelpFile) -> String {
    let mut out = String::new();
    let contexts: Vec<String> = help.context_numbers().unwrap().iter().map(|n| n.to_string()).collect();
    writeln!(out, "contexts {}", contexts.join(" ")).unwrap();
    for topic in help.topics() {
        let topic = topic.unwrap();
        let numbers: Vec<String> = topic.context_numbers().iter().map(|n| n.to_string()).collect();
        let numbers = if numbers.is_empty() { "-".to_string() } else { numbers.join(",") };
        writeln!(out, "topic {} {} {}", topic.position(), topic.end(), numbers).unwrap();
        let mut joined = Vec::new();
        for paragraph in topic.paragraphs() {
            writeln!(out, "paragraph {} {}", paragraph.wrapped as u8, hex(paragraph.text)).unwrap();
            joined.extend_from_slice(paragraph.text);
        }
        assert_eq!(topic.text(), &joined[..]);
        for reference in topic.cross_references() {
            let resolved = reference.target().is_some();
            writeln!(out, "reference {} {} {} {}", reference.offset, reference.length, reference.value, resolved as u8).unwrap();
            assert_eq!(reference.target().unwrap_or(0xFFFF), reference.value);
        }
        let layout = topic.layout(40).unwrap();
        for laid_out in layout.cross_references() {
            assert!(laid_out.index < topic.cross_references().len());
            assert!(!laid_out.spans.is_empty());
        }
    }
    out
}

fn help_files() -> Vec<PathBuf> {
    let folder = std::env::var("KOLT_BINDING_EXPECTED").expect("KOLT_BINDING_EXPECTED names the folder of the help files");
    let mut files: Vec<PathBuf> = fs::read_dir(folder)
        .unwrap()
        .map(|entry| entry.unwrap().path())
        .filter(|path| path.extension().map_or(false, |e| e == "hlp"))
        .collect();
    files.sort();
    assert!(files.len() >= 3, "too few help files: {:?}", files);
    files
}

#[test]
fn every_topic_agrees_with_kolt_dump() {
    for path in help_files() {
        let expected = fs::read_to_string(path.with_extension("expected")).unwrap();
        let from_path = HelpFile::open(&path).unwrap();
        assert_eq!(describe(&from_path), expected, "{}", path.display());
        let from_bytes = HelpFile::from_bytes(&fs::read(&path).unwrap()).unwrap();
        assert_eq!(describe(&from_bytes), expected, "{} from its bytes", path.display());
        for &number in from_path.context_numbers().unwrap() {
            let topic = from_path.topic(number).unwrap();
            assert!(topic.context_numbers().contains(&number));
        }
    }
}
