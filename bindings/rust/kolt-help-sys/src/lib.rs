// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
//! The C interface of libkolt-help, as `kolt/help.h` declares it. Every
//! function and rule is the header's; the safe crate `kolt-help` is built
//! on these.
#![allow(non_camel_case_types)]

use std::os::raw::{c_char, c_int, c_void};

pub type kolt_help_status = c_int;
pub const KOLT_HELP_OK: kolt_help_status = 0;
pub const KOLT_HELP_CANNOT_OPEN: kolt_help_status = 1;
pub const KOLT_HELP_CANNOT_READ: kolt_help_status = 2;
pub const KOLT_HELP_NOT_HELP_FILE: kolt_help_status = 3;
pub const KOLT_HELP_DAMAGED: kolt_help_status = 4;
pub const KOLT_HELP_NO_SUCH_TOPIC: kolt_help_status = 5;
pub const KOLT_HELP_INVALID_ARGUMENT: kolt_help_status = 6;
pub const KOLT_HELP_INVALID_HANDLE: kolt_help_status = 7;
pub const KOLT_HELP_OUT_OF_MEMORY: kolt_help_status = 8;
pub const KOLT_HELP_FAILED_OPEN: kolt_help_status = 9;

pub const KOLT_HELP_UNRESOLVED_TARGET: u16 = 0xFFFF;

pub const KOLT_HELP_VERSION_MAJOR: u32 = 1;
pub const KOLT_HELP_VERSION_MINOR: u32 = 2;
pub const KOLT_HELP_VERSION_PATCH: u32 = 0;
pub const KOLT_HELP_VERSION_NUMBER: u32 =
    KOLT_HELP_VERSION_MAJOR * 10000 + KOLT_HELP_VERSION_MINOR * 100 + KOLT_HELP_VERSION_PATCH;

#[repr(C)]
pub struct kolt_help_file {
    _opaque: [u8; 0],
}
#[repr(C)]
pub struct kolt_help_topic {
    _opaque: [u8; 0],
}
#[repr(C)]
pub struct kolt_help_layout {
    _opaque: [u8; 0],
}

/// The structs that the library fills begin with `size`, which the caller
/// sets: `Default` gives each with its size set and the rest zero.
#[repr(C)]
#[derive(Clone, Copy, Debug)]
pub struct kolt_help_paragraph {
    pub size: usize,
    pub wrapped: c_int,
    pub text: *const c_char,
    pub length: usize,
}

#[repr(C)]
#[derive(Clone, Copy, Debug)]
pub struct kolt_help_cross_reference {
    pub size: usize,
    pub offset: i32,
    pub length: u32,
    pub target: u16,
    pub resolved: c_int,
}

#[repr(C)]
#[derive(Clone, Copy, Debug)]
pub struct kolt_help_laid_out_reference {
    pub size: usize,
    pub index: usize,
    pub target: u16,
    pub resolved: c_int,
    pub span_count: usize,
}

#[repr(C)]
#[derive(Clone, Copy, Debug)]
pub struct kolt_help_span {
    pub size: usize,
    pub line: usize,
    pub first_column: usize,
    pub end_column: usize,
    pub first_byte: usize,
    pub end_byte: usize,
}

/// All of a topic from one call (libkolt-help 1.1); see kolt/help.h.
#[repr(C)]
#[derive(Clone, Copy, Debug)]
pub struct kolt_help_topic_contents {
    pub size: usize,
    pub position: i32,
    pub end: i32,
    pub context_numbers: *const u16,
    pub context_number_count: usize,
    pub text: *const c_char,
    pub text_length: usize,
    pub paragraphs: *const i32,
    pub paragraph_count: usize,
    pub paragraph_fields: usize,
    pub cross_references: *const i32,
    pub cross_reference_count: usize,
    pub cross_reference_fields: usize,
}

/// The header of a topic's block (libkolt-help 1.2); see kolt/help.h.
#[repr(C)]
#[derive(Clone, Copy, Debug, Default)]
pub struct kolt_help_topic_block_header {
    pub header_size: u32,
    pub position: i32,
    pub end: i32,
    pub context_number_count: u32,
    pub context_numbers: u32,
    pub text_length: u32,
    pub text: u32,
    pub paragraph_count: u32,
    pub paragraph_bounds: u32,
    pub paragraph_flags: u32,
    pub cross_reference_count: u32,
    pub cross_references: u32,
    pub cross_reference_size: u32,
}

/// A cross-reference's record in a topic's block (libkolt-help 1.2).
#[repr(C)]
#[derive(Clone, Copy, Debug, Default)]
pub struct kolt_help_block_cross_reference {
    pub offset: i32,
    pub length: u32,
    pub target: u16,
    pub resolved: u8,
    pub reserved: u8,
}

impl Default for kolt_help_paragraph {
    fn default() -> Self {
        kolt_help_paragraph {
            size: std::mem::size_of::<Self>(),
            wrapped: 0,
            text: std::ptr::null(),
            length: 0,
        }
    }
}

impl Default for kolt_help_cross_reference {
    fn default() -> Self {
        kolt_help_cross_reference {
            size: std::mem::size_of::<Self>(),
            offset: 0,
            length: 0,
            target: 0,
            resolved: 0,
        }
    }
}

impl Default for kolt_help_laid_out_reference {
    fn default() -> Self {
        kolt_help_laid_out_reference {
            size: std::mem::size_of::<Self>(),
            index: 0,
            target: 0,
            resolved: 0,
            span_count: 0,
        }
    }
}

impl Default for kolt_help_span {
    fn default() -> Self {
        kolt_help_span {
            size: std::mem::size_of::<Self>(),
            line: 0,
            first_column: 0,
            end_column: 0,
            first_byte: 0,
            end_byte: 0,
        }
    }
}

extern "C" {
    pub fn kolt_help_version() -> *const c_char;
    pub fn kolt_help_version_number() -> u32;
    pub fn kolt_help_status_text(status: kolt_help_status) -> *const c_char;

    pub fn kolt_help_open(path: *const c_char, file: *mut *mut kolt_help_file) -> kolt_help_status;
    pub fn kolt_help_open_bytes(
        bytes: *const c_void,
        length: usize,
        file: *mut *mut kolt_help_file,
    ) -> kolt_help_status;
    pub fn kolt_help_file_free(file: *mut kolt_help_file);
    pub fn kolt_help_file_error(file: *const kolt_help_file) -> *const c_char;
    pub fn kolt_help_file_context_numbers(
        file: *mut kolt_help_file,
        numbers: *mut *const u16,
        count: *mut usize,
    ) -> kolt_help_status;
    pub fn kolt_help_find_topic(
        file: *mut kolt_help_file,
        context_number: u16,
        topic: *mut *mut kolt_help_topic,
    ) -> kolt_help_status;
    pub fn kolt_help_file_topic_range(
        file: *mut kolt_help_file,
        first: *mut i32,
        end: *mut i32,
    ) -> kolt_help_status;
    pub fn kolt_help_topic_at(
        file: *mut kolt_help_file,
        position: i32,
        topic: *mut *mut kolt_help_topic,
    ) -> kolt_help_status;

    pub fn kolt_help_topic_free(topic: *mut kolt_help_topic);
    pub fn kolt_help_topic_error(topic: *const kolt_help_topic) -> *const c_char;
    pub fn kolt_help_topic_position(
        topic: *const kolt_help_topic,
        position: *mut i32,
        end: *mut i32,
    ) -> kolt_help_status;
    pub fn kolt_help_topic_context_numbers(
        topic: *const kolt_help_topic,
        numbers: *mut *const u16,
        count: *mut usize,
    ) -> kolt_help_status;
    pub fn kolt_help_topic_text(
        topic: *const kolt_help_topic,
        text: *mut *const c_char,
        length: *mut usize,
    ) -> kolt_help_status;
    pub fn kolt_help_topic_paragraph_count(
        topic: *const kolt_help_topic,
        count: *mut usize,
    ) -> kolt_help_status;
    pub fn kolt_help_topic_paragraph(
        topic: *const kolt_help_topic,
        index: usize,
        paragraph: *mut kolt_help_paragraph,
    ) -> kolt_help_status;
    pub fn kolt_help_topic_cross_reference_count(
        topic: *const kolt_help_topic,
        count: *mut usize,
    ) -> kolt_help_status;
    pub fn kolt_help_topic_cross_reference(
        topic: *const kolt_help_topic,
        index: usize,
        reference: *mut kolt_help_cross_reference,
    ) -> kolt_help_status;
    pub fn kolt_help_topic_read_contents(
        topic: *const kolt_help_topic,
        contents: *mut kolt_help_topic_contents,
    ) -> kolt_help_status;
    pub fn kolt_help_topic_block_at(
        file: *mut kolt_help_file,
        position: i32,
        buffer: *mut c_void,
        capacity: usize,
        size: *mut usize,
        topic: *mut *mut kolt_help_topic,
    ) -> kolt_help_status;
    pub fn kolt_help_topic_layout(
        topic: *const kolt_help_topic,
        width: usize,
        layout: *mut *mut kolt_help_layout,
    ) -> kolt_help_status;

    pub fn kolt_help_layout_free(layout: *mut kolt_help_layout);
    pub fn kolt_help_layout_error(layout: *const kolt_help_layout) -> *const c_char;
    pub fn kolt_help_layout_line_count(
        layout: *const kolt_help_layout,
        count: *mut usize,
    ) -> kolt_help_status;
    pub fn kolt_help_layout_line(
        layout: *const kolt_help_layout,
        index: usize,
        text: *mut *const c_char,
        length: *mut usize,
    ) -> kolt_help_status;
    pub fn kolt_help_layout_reference_count(
        layout: *const kolt_help_layout,
        count: *mut usize,
    ) -> kolt_help_status;
    pub fn kolt_help_layout_reference(
        layout: *const kolt_help_layout,
        index: usize,
        reference: *mut kolt_help_laid_out_reference,
    ) -> kolt_help_status;
    pub fn kolt_help_layout_span(
        layout: *const kolt_help_layout,
        reference_index: usize,
        span_index: usize,
        span: *mut kolt_help_span,
    ) -> kolt_help_status;
}
