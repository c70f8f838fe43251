// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
//! The -sys declarations against kolt/help.h as a C compiler places them:
//! the program KOLT_HELP_PRINT_DECLARATIONS prints each struct's size, each
//! member's offset and size, each status and constant.

use std::collections::BTreeMap;
use std::mem::{size_of, MaybeUninit};
use std::process::Command;

use kolt_help_sys as sys;
use sys::{
    kolt_help_cross_reference, kolt_help_laid_out_reference, kolt_help_paragraph, kolt_help_span,
    kolt_help_topic_contents, kolt_help_topic_block_header, kolt_help_block_cross_reference,
};

macro_rules! members {
    ($type:ty, $($member:ident),+) => {{
        let value = MaybeUninit::<$type>::uninit();
        let base = value.as_ptr() as usize;
        let mut found = vec![format!("struct {} {}", stringify!($type), size_of::<$type>())];
        $(
            // SAFETY: only the member's address is taken, nothing is read.
            let at = unsafe { std::ptr::addr_of!((*value.as_ptr()).$member) };
            found.push(format!("member {} {} {} {}", stringify!($type), stringify!($member),
                at as usize - base, std::mem::size_of_val(unsafe { &*at })));
        )+
        found
    }};
}

#[test]
fn structs_statuses_and_constants_are_the_headers() {
    let program = std::env::var("KOLT_HELP_PRINT_DECLARATIONS").expect("KOLT_HELP_PRINT_DECLARATIONS");
    let printed = String::from_utf8(Command::new(program).output().unwrap().stdout).unwrap();
    let mut ours = Vec::new();
    ours.extend(members!(kolt_help_paragraph, size, wrapped, text, length));
    ours.extend(members!(kolt_help_cross_reference, size, offset, length, target, resolved));
    ours.extend(members!(kolt_help_laid_out_reference, size, index, target, resolved, span_count));
    ours.extend(members!(kolt_help_span, size, line, first_column, end_column, first_byte, end_byte));
    ours.extend(members!(kolt_help_topic_contents, size, position, end, context_numbers,
        context_number_count, text, text_length, paragraphs, paragraph_count, paragraph_fields,
        cross_references, cross_reference_count, cross_reference_fields));
    ours.extend(members!(kolt_help_topic_block_header, header_size, position, end,
        context_number_count, context_numbers, text_length, text, paragraph_count,
        paragraph_bounds, paragraph_flags, cross_reference_count, cross_references,
        cross_reference_size));
    ours.extend(members!(kolt_help_block_cross_reference, offset, length, target, resolved,
        reserved));
    let header: Vec<&str> = printed.lines().filter(|l| l.starts_with("struct") || l.starts_with("member")).collect();
    assert_eq!(ours, header);

    let statuses: BTreeMap<&str, i32> = [
        ("OK", sys::KOLT_HELP_OK),
        ("CANNOT_OPEN", sys::KOLT_HELP_CANNOT_OPEN),
        ("CANNOT_READ", sys::KOLT_HELP_CANNOT_READ),
        ("NOT_HELP_FILE", sys::KOLT_HELP_NOT_HELP_FILE),
        ("DAMAGED", sys::KOLT_HELP_DAMAGED),
        ("NO_SUCH_TOPIC", sys::KOLT_HELP_NO_SUCH_TOPIC),
        ("INVALID_ARGUMENT", sys::KOLT_HELP_INVALID_ARGUMENT),
        ("INVALID_HANDLE", sys::KOLT_HELP_INVALID_HANDLE),
        ("OUT_OF_MEMORY", sys::KOLT_HELP_OUT_OF_MEMORY),
        ("FAILED_OPEN", sys::KOLT_HELP_FAILED_OPEN),
    ]
    .into_iter()
    .collect();
    let constants: BTreeMap<&str, u64> = [
        ("UNRESOLVED_TARGET", sys::KOLT_HELP_UNRESOLVED_TARGET as u64),
        ("VERSION_MAJOR", sys::KOLT_HELP_VERSION_MAJOR as u64),
        ("VERSION_MINOR", sys::KOLT_HELP_VERSION_MINOR as u64),
        ("VERSION_PATCH", sys::KOLT_HELP_VERSION_PATCH as u64),
        ("VERSION_NUMBER", sys::KOLT_HELP_VERSION_NUMBER as u64),
    ]
    .into_iter()
    .collect();
    let mut header_statuses = BTreeMap::new();
    let mut header_constants = BTreeMap::new();
    for line in printed.lines() {
        let fields: Vec<&str> = line.split(' ').collect();
        match fields[0] {
            "status" => { header_statuses.insert(fields[1], fields[2].parse::<i32>().unwrap()); }
            "constant" => { header_constants.insert(fields[1], fields[2].parse::<u64>().unwrap()); }
            _ => {}
        }
    }
    assert_eq!(statuses, header_statuses);
    assert_eq!(constants, header_constants);
    assert_eq!(unsafe { sys::kolt_help_version_number() }, sys::KOLT_HELP_VERSION_NUMBER);
    assert_eq!(kolt_help::library_version(), "1.2.0");
}
