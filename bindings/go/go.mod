// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
module kolt/bindings/go

go 1.19
